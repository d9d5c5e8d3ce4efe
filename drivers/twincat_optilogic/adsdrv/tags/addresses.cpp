/*
 * Turns the text of a tag address into a symbol name, indices and a string length, and decides
 * whether the tag's data type fits them. ScanAddress converts the text to ANSI and feeds it to a
 * Scanner byte by byte; each step moves the state machine on and notes its finding in the
 * AddressScan, or refuses the text. CheckAddress sorts out unusable types first, then scans, and
 * lets CheckDataType settle type and size only for a text that scanned.
 */
#include "drivers/twincat_optilogic/adsdrv/tags/addresses.h"

#include <algorithm>
#include <limits>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/twincat_optilogic/adsdrv/settings/models.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/ansi.h"

namespace nx::adsdrv {
namespace {

// The states of the scan, named after what was read last.
enum class State : std::uint8_t {
  Start,
  Name,
  LeadingDot,
  Dot,
  BitNumber,
  Underscore,
  IndexOpen,
  Index1Minus,
  Index1,
  Index2Open,
  Index2Minus,
  Index2,
  Index3Open,
  Index3Minus,
  Index3,
  IndexClosed,
  BraceOpen,
  BraceValue,
  BraceClosed,
  SecondBraceOpen,
  SecondBraceValue,
  SecondBraceClosed,
  Slash,
  StringLength,
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
int Digit(char c) { return c - '0'; }

// Numbers grow by one decimal digit; they stop growing far beyond every valid value instead of
// overflowing.
int Accumulate(int value, int digit, bool negative) {
  // The limit is 214748364 - 10 = 214748354, so the largest value still extended becomes
  // 2147483549 with a final 9, which fits an int. Beyond the limit the value stays and further
  // digits are dropped.
  constexpr int kLimit = std::numeric_limits<int>::max() / 10 - 10;
  if (value > kLimit || value < -kLimit) return value;
  return negative ? value * 10 - digit : value * 10 + digit;
}

// States in which the text may end.
bool IsEndState(State state) {
  // An empty text ends in Start and passes here; ScanAddress refuses it afterwards because neither
  // of its name marks is set.
  switch (state) {
    case State::Start:
    case State::Name:
    case State::BitNumber:
    case State::Underscore:
    case State::IndexClosed:
    case State::BraceClosed:
    case State::SecondBraceClosed:
    case State::StringLength:
      return true;
    default:
      return false;
  }
}

class Scanner {
 public:
  explicit Scanner(AddressScan& scan) : m_scan(scan) {}

  // False when `c` is not allowed in the current state.
  bool Step(char c);
  State state() const { return m_state; }

 private:
  bool To(State next) {
    m_state = next;
    return true;
  }
  // Keeps the character in the symbol name besides changing state. Suffix characters go through To
  // alone, so "MAIN.S/20" leaves "MAIN.S" as the name and 20 as the string length.
  bool Name(char c, State next) {
    m_scan.symbolName += Upper(c);
    return To(next);
  }
  // After '.' or a leading '.': a name follows.
  bool Member(char c, bool global) {
    if (!IsLetter(c) && c != '_') return false;
    (global ? m_scan.globalMark : m_scan.memberMark) = true;
    // After a further member the name no longer ends in an element: "MAIN.A[2].B" clears the mark,
    // though index1 stays 2.
    if (!global) m_scan.indexMark = false;
    return Name(c, IsLetter(c) ? State::Name : State::Underscore);
  }
  // The first character of index `which` (1 to 3): a digit or a minus sign.
  bool IndexStart(char c, int which, State minus, State number) {
    if (!IsDigit(c) && c != '-') return false;
    int& index = Index(which);
    // A new bracket starts afresh: in "MAIN.A[1,2].B[3]" the 2 must not survive as an index of B,
    // so the scan ends with index1 at 3 and the other two at -1.
    if (which == 1) {
      m_scan.indexMark = true;
      m_scan.index2 = -1;
      m_scan.index3 = -1;
    }
    m_negative = c == '-';
    if (!m_negative) index = Digit(c);
    return Name(c, m_negative ? minus : number);
  }
  bool IndexDigit(char c, int which, State next, State comma) {
    int& index = Index(which);
    if (IsDigit(c)) {
      // The first digit after a minus sign still finds the minus state and replaces the value;
      // later ones extend it. For "-12" the index becomes -1, then -1 * 10 - 2 = -12.
      index = m_state == next ? Accumulate(index, Digit(c), m_negative) : (m_negative ? -Digit(c) : Digit(c));
      return Name(c, next);
    }
    // A closing bracket or comma needs a digit before it, so "[-]" is refused here.
    if (m_state != next) return false;
    if (c == ']') return Name(c, State::IndexClosed);
    if (c == ',' && which < 3) return Name(c, comma);
    return false;
  }
  bool AfterName(char c) {
    switch (c) {
      case '.':
        return Name(c, State::Dot);
      case '[':
        return Name(c, State::IndexOpen);
      case '{':
        return To(State::BraceOpen);
      case '/':
        return To(State::Slash);
      default:
        return false;
    }
  }
  // Brace suffixes are recognised, their values not kept: the check refuses them.
  bool BraceDigit(char c, State next) {
    if (!IsDigit(c)) return false;
    m_scan.braceRead = true;
    return To(next);
  }
  int& Index(int which) { return which == 1 ? m_scan.index1 : which == 2 ? m_scan.index2 : m_scan.index3; }

  AddressScan& m_scan;
  State m_state = State::Start;
  bool m_negative = false;
};

bool Scanner::Step(char c) {
  switch (m_state) {
    case State::Start:
      if (IsLetter(c)) return Name(c, State::Name);
      if (c == '_') return Name(c, State::Underscore);
      if (c == '.') return Name(c, State::LeadingDot);
      return false;
    case State::Name:
      if (IsLetter(c) || IsDigit(c) || c == ' ') return Name(c, State::Name);
      if (c == '_') return Name(c, State::Underscore);
      return AfterName(c);
    case State::LeadingDot:
      return Member(c, true);
    case State::Dot:
      if (IsDigit(c)) {
        // The '.' joined the name on the way into Dot, but before a digit it belongs to the bit
        // suffix and is taken off again: "MAIN.W.3" gives the name "MAIN.W" and bit 3.
        m_scan.symbolName.pop_back();
        m_scan.bitNumber = Digit(c);
        return To(State::BitNumber);
      }
      return Member(c, false);
    case State::BitNumber:
      if (!IsDigit(c)) return false;
      m_scan.bitNumber = Accumulate(m_scan.bitNumber, Digit(c), false);
      return true;
    case State::Underscore:
      // A second underscore or a space is refused after an underscore: "MAIN.A_B" passes,
      // "MAIN.A__B" does not.
      if (IsLetter(c) || IsDigit(c)) return Name(c, State::Name);
      return AfterName(c);
    case State::IndexOpen:
      return IndexStart(c, 1, State::Index1Minus, State::Index1);
    case State::Index1Minus:
    case State::Index1:
      return IndexDigit(c, 1, State::Index1, State::Index2Open);
    case State::Index2Open:
      return IndexStart(c, 2, State::Index2Minus, State::Index2);
    case State::Index2Minus:
    case State::Index2:
      return IndexDigit(c, 2, State::Index2, State::Index3Open);
    case State::Index3Open:
      return IndexStart(c, 3, State::Index3Minus, State::Index3);
    case State::Index3Minus:
    case State::Index3:
      return IndexDigit(c, 3, State::Index3, State::Index3Open);
    case State::IndexClosed:
      // Another '[' is refused after ']', so more dimensions are written with commas: "[1,2]", not
      // "[1][2]".
      if (c == '.') return Name(c, State::Dot);
      if (c != '{' && c != '/') return false;
      m_scan.suffixMark = true;
      return To(c == '{' ? State::BraceOpen : State::Slash);
    case State::BraceOpen:
      return BraceDigit(c, State::BraceValue);
    case State::BraceValue:
      if (c == '}') return To(State::BraceClosed);
      return BraceDigit(c, State::BraceValue);
    case State::BraceClosed:
      return c == '{' && To(State::SecondBraceOpen);
    case State::SecondBraceOpen:
      return BraceDigit(c, State::SecondBraceValue);
    case State::SecondBraceValue:
      if (c == '}') return To(State::SecondBraceClosed);
      return BraceDigit(c, State::SecondBraceValue);
    case State::SecondBraceClosed:
      return false;
    case State::Slash:
      if (!IsDigit(c)) return false;
      m_scan.stringLength = Digit(c);
      return To(State::StringLength);
    case State::StringLength:
      if (!IsDigit(c)) return false;
      m_scan.stringLength = Accumulate(m_scan.stringLength, Digit(c), false);
      return true;
  }
  return false;
}

// Bytes of a tag of the scalar type (a Boolean counts two); 0 for a type the driver does not
// transfer.
int DataSize(DATATYPE type) {
  const bool transferred = type >= DATATYPE_BOOLEAN && type <= DATATYPE_DOUBLE;
  return transferred ? static_cast<int>(GetDataTypeSize(type)) : 0;
}

// The data-type rules, on a scanned address.
int CheckDataType(AddressCheck& check, int model, DATATYPE defaultType) {
  AddressScan& scan = check.scan;
  DATATYPE& type = check.dataType;
  if (type == DATATYPE_DEFAULT) {
    // A tag without a type of its own takes it from the suffix: "MAIN.S/20" becomes a string,
    // while "MAIN.X" gets the device's default type.
    type = scan.bitNumber >= 0 ? DATATYPE_BOOLEAN : scan.stringLength < 0 ? defaultType : DATATYPE_STRING;
  }
  if (scan.stringLength >= 0 && type != DATATYPE_STRING) return kAddressBadDataType;
  if (type != DATATYPE_STRING && scan.bitNumber >= 0 && type != DATATYPE_BOOLEAN) return kAddressBadDataType;
  if (type == DATATYPE_STRING) {
    // Written back into the scan, so that the caller finds 80 instead of -1 for a string without a
    // length. An explicit "/0" is left alone and refused by the next test.
    if (scan.stringLength < 0) scan.stringLength = kDefaultStringLength;
    if (scan.stringLength < 1) return kAddressOutOfRange;
    // On this model 1900 still passes and 1901 does not; the other models have no upper limit
    // here.
    if (model == kModelBcBx && scan.stringLength > kMaxBcBxStringLength) return kAddressOutOfRange;
    check.dataSize = scan.stringLength;
  } else {
    check.dataSize = DataSize(type);
    if (check.dataSize == 0) return kAddressBadDataType;
  }
  // A bit suffix passes the scan but names nothing this driver reads.
  if (scan.bitNumber >= 0) return kAddressSyntaxError;
  return kAddressValid;
}

}  // namespace

int ScanAddress(std::u16string_view text, AddressScan& scan) {
  scan = AddressScan{};
  // For a text of nothing but spaces the search returns npos, on which substr would throw. Clamped
  // to the size it yields an empty text, which is refused below.
  const std::size_t first = std::min(text.find_first_not_of(u' '), text.size());
  const std::string ansi = text::Utf16ToAnsi(text.substr(first, kMaxAddressCharacters));
  Scanner scanner(scan);
  for (const char c : ansi) {
    if (!scanner.Step(c)) return kAddressSyntaxError;
  }
  if (!IsEndState(scanner.state())) return kAddressSyntaxError;
  // At least one '.' with a name after it is required: "MAIN.X" and ".X" pass, a bare "X" does
  // not.
  if (!scan.globalMark && !scan.memberMark) return kAddressSyntaxError;
  // Tested last, so a malformed text is reported as a syntax error even with braces in it:
  // "MAIN.A{3}" gets the array code, "A{3}" the syntax code.
  if (scan.braceRead) return kAddressNoArrays;
  return kAddressValid;
}

AddressCheck CheckAddress(std::u16string_view text, int model, int dataType, DATATYPE defaultType) {
  AddressCheck check;
  // These come before the range test below, which would answer a string array with the array code
  // instead of the data type code.
  if (dataType == DATATYPE_STRING_ARRAY || dataType == DATATYPE_DATE || dataType == DATATYPE_DATE_ARRAY) {
    check.code = kAddressBadDataType;
    return check;
  }
  if (dataType >= DATATYPE_STRING_ARRAY) {
    check.code = kAddressNoArrays;
    return check;
  }
  check.dataType = static_cast<DATATYPE>(dataType);
  check.code = ScanAddress(text, check.scan);
  // Runs only on a complete scan; after a failed one dataSize stays 0.
  if (check.code == kAddressValid) check.code = CheckDataType(check, model, defaultType);
  return check;
}

std::u16string UpperCaseAddress(std::u16string_view text) { return kit::UpperAscii(text); }

}  // namespace nx::adsdrv
