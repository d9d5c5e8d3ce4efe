#include "drivers/protocols/pccc/address.h"

namespace nx::pccc {
namespace {

// Numbers beyond any file, element or array limit stop growing here, so that a long run of
// digits reads as out of range rather than overflowing.
constexpr int kNumberCap = 1000000;

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

int Accumulate(int value, int base, char16_t digit) {
  const int next = value * base + (digit - u'0');
  return next > kNumberCap ? kNumberCap : next;
}

class SyntaxMachine {
 public:
  SyntaxMachine(const PcccSyntax& syntax, PcccAddress& a) : syntax_(syntax), a_(a) {}

  bool Run(std::u16string_view text) {
    for (char16_t c : text) {
      if (!Step(c)) return false;
    }
    switch (state_) {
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
  bool Octal() const { return a_.model == syntax_.plc5Model && a_.IsIoFile(); }
  bool ElementDigit(char16_t c) const { return Octal() ? (c >= u'0' && c <= u'7') : IsDigit(c); }

  bool Step(char16_t c) {
    switch (state_) {
      case 0:
        if (!IsLetter(c)) return false;
        a_.fileLetter1 = Upper(c);
        state_ = 1;
        return true;
      case 1:
      case 2:
      case 3:
        return StepFile(c);
      case 4:
        if (!ElementDigit(c)) return false;
        a_.element = c - u'0';
        state_ = 5;
        return true;
      case 5:
        return StepElement(c);
      case 6:
        if (!IsDigit(c)) return false;
        a_.slotWord = c - u'0';
        state_ = 7;
        return true;
      case 7:
        if (IsDigit(c)) {
          a_.slotWord = Accumulate(a_.slotWord, 10, c);
          return true;
        }
        if (c == u'/') {
          state_ = 8;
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
        state_ = state_ == 11 ? 12 : 14;
        number_ = 0;
        digits_ = 0;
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
      if (state_ == 3 && a_.fileNumber >= 0) {
        a_.fileNumber = Accumulate(a_.fileNumber, 10, c);
      } else {
        a_.fileNumber = c - u'0';
      }
      state_ = 3;
      return true;
    }
    if (c == u':') {
      state_ = 4;
      return true;
    }
    if (c == u'/') {
      state_ = 8;
      return true;
    }
    if (IsLetter(c) && a_.fileNumber < 0) {
      if (state_ == 1 && syntax_.maxFileLetters >= 2) {
        a_.fileLetter2 = Upper(c);
        state_ = 2;
        return true;
      }
      if (state_ == 2 && syntax_.maxFileLetters >= 3) {
        a_.fileLetter3 = Upper(c);
        state_ = 3;
        return true;
      }
    }
    return false;
  }

  bool StepElement(char16_t c) {
    if (ElementDigit(c)) {
      a_.element = Accumulate(a_.element, Octal() ? 8 : 10, c);
      return true;
    }
    switch (c) {
      case u' ':
        state_ = 11;
        return true;
      case u'.':
        if (a_.IsIoFile()) {
          if (!syntax_.IsSlotModel(a_.model)) return false;
          state_ = 6;
        } else {
          state_ = 10;
        }
        return true;
      case u'/':
        state_ = 8;
        return true;
      case u'[':
        state_ = 12;
        number_ = 0;
        digits_ = 0;
        return true;
      case u'W':
      case u'w':
        if (!syntax_.writtenStringSuffix || a_.fileLetter1 != u'S' || a_.fileLetter2 != u'T') return false;
        a_.keepWrittenString = 1;
        return true;
      default:
        return false;
    }
  }

  bool StepBit(char16_t c) {
    if (!ElementDigit(c) || ++bitDigits_ > 5) return false;
    a_.bit = state_ == 8 ? c - u'0' : a_.bit * (Octal() ? 8 : 10) + (c - u'0');
    state_ = 9;
    return true;
  }

  bool StepSubElement(char16_t c) {
    if (c == u' ') return true;
    if (!IsLetter(c) && !(c == u'_' && syntax_.underscoreInSubElement)) return false;
    a_.subElementName = a_.subElementName * 256u + Upper(c);
    if (++letters_ == 4) state_ = 15;
    return true;
  }

  bool StepDimension(char16_t c) {
    if (c == u' ') return true;
    if (IsDigit(c)) {
      number_ = Accumulate(number_, 10, c);
      ++digits_;
      return true;
    }
    if (c != u']' || digits_ == 0 || number_ == 0) return false;
    if (state_ == 12) {
      a_.arrayRows = number_;
      state_ = 13;
    } else {
      a_.arrayColumns = number_;
      state_ = 15;
    }
    return true;
  }

  void Finish() {
    if (a_.arrayRows > 0 && a_.arrayColumns == 0) {
      a_.arrayColumns = a_.arrayRows;
      a_.arrayRows = 1;
      a_.oneDimensional = 1;
    }
    a_.bitAsTyped = a_.bit;
    a_.elementAsTyped = a_.element;
    if (a_.bit <= 15 && (a_.element >= 0 || a_.bit < 0)) return;
    // A bit past 15 moves into the following words (B3/35 is B3:2/3).
    if (a_.IsIoFile() && syntax_.IsSlotModel(a_.model)) {
      a_.slotWord += a_.bit / 16;
    } else {
      a_.element = (a_.element < 0 ? 0 : a_.element) + a_.bit / 16;
    }
    a_.bit %= 16;
  }

  const PcccSyntax& syntax_;
  PcccAddress& a_;
  int state_ = 0;
  int number_ = 0;
  int digits_ = 0;
  int bitDigits_ = 0;
  int letters_ = 0;
};

}  // namespace

bool ParsePcccAddress(std::u16string_view text, const PcccSyntax& syntax, PcccAddress& address) {
  const int model = address.model;
  address = PcccAddress{};
  address.model = model;
  return SyntaxMachine(syntax, address).Run(text);
}

}  // namespace nx::pccc
