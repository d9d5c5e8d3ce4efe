/*
 * Reads an address one character at a time with a state machine and then brings large bit numbers
 * into range. ParsePcccAddress resets the record and hands it to SyntaxMachine, whose Step methods
 * write into it directly while they share a state number and a few counters. After the last
 * character, Run refuses states that still wait for something, and Finish settles arrays and bits.
 * Only the form is judged, so limits of files and elements are left to the caller, and a failed
 * parse leaves the record partly filled.
 */
#include "drivers/protocols/pccc/address.h"

namespace nx::pccc {
namespace {

// Numbers beyond any file, element or array limit stop growing here, so that a long run of
// digits reads as out of range rather than overflowing.
constexpr int kNumberCap = 1000000;

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Capping after each digit keeps the next product near ten million, well inside an int.
int Accumulate(int value, int base, char16_t digit) {
  const int next = value * base + (digit - u'0');
  return next > kNumberCap ? kNumberCap : next;
}

// States: 0 to 3 read the file's letters and number, 4 and 5 the element, 6 and 7 the slot word, 8
// and 9 the bit, 10 the sub-element, 11 to 14 the two array dimensions, and 15 takes trailing
// spaces only.
class SyntaxMachine {
 public:
  SyntaxMachine(const PcccSyntax& syntax, PcccAddress& a) : m_syntax(syntax), m_a(a) {}

  bool Run(std::u16string_view text) {
    for (char16_t c : text) {
      if (!Step(c)) return false;
    }
    // These states still need a character: "N7:" stops in 4 and fails, while "N7" stops in 3 and
    // passes with its element at -1.
    switch (m_state) {
      case 0:
      case 1:
      case 4:
      case 6:
      case 8:
      case 12:
      case 14:
        return false;
      default:
        break;
    }
    Finish();
    return true;
  }

 private:
  bool Octal() const { return m_syntax.IsPlc5Model(m_a.model) && m_a.IsIoFile(); }
  bool ElementDigit(char16_t c) const { return Octal() ? (c >= u'0' && c <= u'7') : IsDigit(c); }

  bool Step(char16_t c) {
    switch (m_state) {
      case 0:
        if (!IsLetter(c)) return false;
        m_a.fileLetter1 = Upper(c);
        m_state = 1;
        return true;
      case 1:
      case 2:
      case 3:
        return StepFile(c);
      case 4:
        if (!ElementDigit(c)) return false;
        m_a.element = c - u'0';
        m_state = 5;
        return true;
      case 5:
        return StepElement(c);
      case 6:
        if (!IsDigit(c)) return false;
        m_a.slotWord = c - u'0';
        m_state = 7;
        return true;
      case 7:
        if (IsDigit(c)) {
          m_a.slotWord = Accumulate(m_a.slotWord, 10, c);
          return true;
        }
        if (c == u'/') {
          m_state = 8;
          return true;
        }
        return false;
      case 8:
      case 9:
        return StepBit(c);
      case 10:
        return StepSubElement(c);
      case 11:
      case 13:
        if (c == u' ') return true;
        if (c != u'[') return false;
        m_state = m_state == 11 ? 12 : 14;
        m_number = 0;
        m_digits = 0;
        return true;
      case 12:
      case 14:
        return StepDimension(c);
      case 15:
        return c == u' ';
      default:
        return false;
    }
  }

  bool StepFile(char16_t c) {
    if (IsDigit(c)) {
      // A third letter also leads to state 3, so a file number still at -1 marks the first digit.
      if (m_state == 3 && m_a.fileNumber >= 0) {
        m_a.fileNumber = Accumulate(m_a.fileNumber, 10, c);
      } else {
        m_a.fileNumber = c - u'0';
      }
      m_state = 3;
      return true;
    }
    if (c == u':') {
      m_state = 4;
      return true;
    }
    if (c == u'/') {
      m_state = 8;
      return true;
    }
    if (IsLetter(c) && m_a.fileNumber < 0) {
      if (m_state == 1 && m_syntax.maxFileLetters >= 2) {
        m_a.fileLetter2 = Upper(c);
        m_state = 2;
        return true;
      }
      if (m_state == 2 && m_syntax.maxFileLetters >= 3) {
        m_a.fileLetter3 = Upper(c);
        m_state = 3;
        return true;
      }
    }
    return false;
  }

  bool StepElement(char16_t c) {
    if (ElementDigit(c)) {
      m_a.element = Accumulate(m_a.element, Octal() ? 8 : 10, c);
      return true;
    }
    switch (c) {
      case u' ':
        m_state = 11;
        return true;
      case u'.':
        // A dot means a word within the slot for I/O files and a sub-element name for the others.
        if (m_a.IsIoFile()) {
          if (!m_syntax.IsSlotModel(m_a.model)) return false;
          m_state = 6;
        } else {
          m_state = 10;
        }
        return true;
      case u'/':
        m_state = 8;
        return true;
      case u'[':
        m_state = 12;
        m_number = 0;
        m_digits = 0;
        return true;
      case u'W':
      case u'w':
        if (!m_syntax.writtenStringSuffix || m_a.fileLetter1 != u'S' || m_a.fileLetter2 != u'T') return false;
        m_a.keepWrittenString = 1;
        return true;
      default:
        return false;
    }
  }

  bool StepBit(char16_t c) {
    if (m_state == 9 && m_syntax.arraysAfterBits && (c == u' ' || c == u'[')) {
      m_state = c == u' ' ? 11 : 12;
      m_number = 0;
      m_digits = 0;
      return true;
    }
    // Five digits at most keep the bit number small, so it needs no cap. In octal, /17 is bit 15.
    if (!ElementDigit(c) || ++m_bitDigits > 5) return false;
    m_a.bit = m_state == 8 ? c - u'0' : m_a.bit * (Octal() ? 8 : 10) + (c - u'0');
    m_state = 9;
    return true;
  }

  bool StepSubElement(char16_t c) {
    if (c == u' ') return true;
    if (!IsLetter(c) && !(c == u'_' && m_syntax.underscoreInSubElement)) return false;
    m_a.subElementName = m_a.subElementName * 256u + Upper(c);
    // The fourth letter fills the 32-bit name, so the state moves on to where no further letter is
    // taken.
    if (++m_letters == 4) m_state = 15;
    return true;
  }

  bool StepDimension(char16_t c) {
    if (c == u' ') return true;
    if (IsDigit(c)) {
      m_number = Accumulate(m_number, 10, c);
      ++m_digits;
      return true;
    }
    // A dimension of 0 is refused, which lets 0 rows or columns mean that there is no array.
    if (c != u']' || m_digits == 0 || m_number == 0) return false;
    if (m_state == 12) {
      m_a.arrayRows = m_number;
      m_state = 13;
    } else {
      m_a.arrayColumns = m_number;
      m_state = 15;
    }
    return true;
  }

  void Finish() {
    // A single dimension is read as rows but belongs in the columns, where HasArray looks: [10]
    // becomes 1 row of 10.
    if (m_a.arrayRows > 0 && m_a.arrayColumns == 0) {
      m_a.arrayColumns = m_a.arrayRows;
      m_a.arrayRows = 1;
      m_a.oneDimensional = 1;
    }
    // Saved before the overflow below, for files where the number after '/' is not a bit.
    m_a.bitAsTyped = m_a.bit;
    m_a.elementAsTyped = m_a.element;
    // A bit without an element goes on even when it is small, so that B3/5 gets element 0.
    if (m_a.bit <= 15 && (m_a.element >= 0 || m_a.bit < 0)) return;
    // A bit past 15 moves into the following words (B3/35 is B3:2/3).
    if (m_a.IsIoFile() && m_syntax.IsSlotModel(m_a.model)) {
      m_a.slotWord += m_a.bit / 16;
    } else {
      m_a.element = (m_a.element < 0 ? 0 : m_a.element) + m_a.bit / 16;
    }
    m_a.bit %= 16;
  }

  const PcccSyntax& m_syntax;
  PcccAddress& m_a;
  int m_state = 0;
  int m_number = 0;
  int m_digits = 0;
  int m_bitDigits = 0;
  int m_letters = 0;
};

}  // namespace

bool ParsePcccAddress(std::u16string_view text, const PcccSyntax& syntax, PcccAddress& address) {
  // The model must survive the reset, as the octal and slot rules depend on it.
  const int model = address.model;
  address = PcccAddress{};
  address.model = model;
  return SyntaxMachine(syntax, address).Run(text);
}

}  // namespace nx::pccc
