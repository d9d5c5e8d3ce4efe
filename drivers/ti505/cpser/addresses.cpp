/*
 * Turns the text of a 505 serial address into a record, and a record back into its normal form.
 * Parse505SerialAddress runs a state machine over the characters, looks the name up among the
 * memory types and checks the array's size; Check505SerialAddress builds on it with the access,
 * the data type, the number range and the bit or drum step. Failures come back as check codes, and
 * the caller's type and access change only when the whole check succeeds.
 */
#include "drivers/ti505/cpser/addresses.h"

#include <cstdio>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ti505 {
namespace {

constexpr std::size_t kMaxNameLetters = 4;
// Tested after each further digit of an index, which keeps the running value small and bounds rows
// times columns at 65536 * 65536, a product that needs the 64-bit fields of Parsed.
constexpr std::uint64_t kMaxIndexValue = 65536;
// Numbers grow no further: every range ends far below.
constexpr std::uint64_t kNumberCap = 10'000'000;
constexpr int kFirstDrumStep = 1;
constexpr int kLastDrumStep = 16;
constexpr std::uint32_t kHighestArrayElement = 65536;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
unsigned DigitOf(char16_t c) { return static_cast<unsigned>(c - u'0'); }

// The grammar's states.
enum class State : std::uint8_t { Name, Number, Bit, IndexOpen, Columns, IndexClosed, SecondOpen, SecondColumns, Tail };

// What the grammar has collected so far. A bit of -1 means that no digit of one was read; a single
// index counts as one row, so V1[10] gives rows 1 and columns 10.
struct Parsed {
  std::u16string name;
  std::uint64_t number = 0;
  int bit = -1;
  bool index = false;
  std::uint64_t rows = 0;
  std::uint64_t columns = 0;
};

// Runs the state machine over the text; false at the first character no state accepts or when
// the text ends where it may not.
bool RunGrammar(std::u16string_view text, Parsed& parsed) {
  State state = State::Name;
  for (const char16_t c : text) {
    switch (state) {
      case State::Name:
        // Leading blanks are skipped; once a letter is in, a blank fails the digit test below, so
        // "V 100" is refused.
        if (c == u' ' && parsed.name.empty()) break;
        if (IsLetter(c)) {
          if (parsed.name.size() >= kMaxNameLetters) return false;
          parsed.name += kit::UpperAscii(c);
          break;
        }
        if (!IsDigit(c) || parsed.name.empty()) return false;
        parsed.number = DigitOf(c);
        state = State::Number;
        break;
      case State::Number:
        if (IsDigit(c)) {
          parsed.number = std::min(parsed.number * 10 + DigitOf(c), kNumberCap);
        } else if (c == u'.') {
          state = State::Bit;
        } else if (c == u'[') {
          state = State::IndexOpen;
        } else if (c == u' ') {
          state = State::Tail;
        } else {
          return false;
        }
        break;
      case State::Bit:
        if (!IsDigit(c)) return false;
        // -1 marks the first digit. V100.3 may end here with bit 3; in V100.16 the second digit
        // makes 1 * 10 + 6 = 16 and closes the bit, so a third digit is refused.
        if (parsed.bit < 0) {
          parsed.bit = static_cast<int>(DigitOf(c));
        } else {
          parsed.bit = parsed.bit * 10 + static_cast<int>(DigitOf(c));
          state = State::Tail;
        }
        break;
      case State::IndexOpen:
        if (!IsDigit(c)) return false;
        parsed.index = true;
        parsed.rows = 1;
        parsed.columns = DigitOf(c);
        state = State::Columns;
        break;
      case State::Columns:
      case State::SecondColumns:
        if (IsDigit(c)) {
          parsed.columns = parsed.columns * 10 + DigitOf(c);
          if (parsed.columns > kMaxIndexValue) return false;
        } else if (c == u']') {
          state = state == State::Columns ? State::IndexClosed : State::Tail;
        } else {
          return false;
        }
        break;
      case State::IndexClosed:
        if (c == u'[') {
          state = State::SecondOpen;
        } else if (c == u' ') {
          state = State::Tail;
        } else {
          return false;
        }
        break;
      case State::SecondOpen:
        if (!IsDigit(c)) return false;
        // A second index shows that the first one counted rows: V1[2][10] arrives with columns 2,
        // which moves to rows before columns restarts at 1 and grows to 10.
        parsed.rows = parsed.columns;
        parsed.columns = DigitOf(c);
        state = State::SecondColumns;
        break;
      case State::Tail:
        if (c != u' ') return false;
        break;
    }
  }
  // The text may end after the number, a bit digit, a closed index or trailing blanks, so "V",
  // "V100." and "V1[10" are refused here.
  switch (state) {
    case State::Name:
    case State::IndexOpen:
    case State::Columns:
    case State::SecondOpen:
    case State::SecondColumns:
      return false;
    case State::Bit:
      return parsed.bit >= 0;
    default:
      return true;
  }
}

bool IsScalarOf(int type, std::initializer_list<int> allowed) {
  for (const int each : allowed) {
    if (type == each) return true;
  }
  return false;
}

// The data-type rule of the address's group; the array type for an index form.
int CheckDataType(const _tag505SERADDRESS& address, int& type) {
  const SerialMemoryType& memory = *address.type;
  const bool array = address.IsArray();
  if (type >= kArrayDataTypeOffset) {
    // An array type asks for the index form.
    if (!array) return kAddressBadDataType;
    type = ScalarType(type);
  }
  if (type == DATATYPE_DEFAULT) {
    type = memory.types == SerialTypeGroup::Register && address.bit >= 0 ? DATATYPE_BOOLEAN : memory.defaultType;
  }
  switch (memory.types) {
    case SerialTypeGroup::Register:
      // Boolean and a bit go together: a register bit asked for as a word is refused, and so is a
      // whole register as Boolean.
      if ((type == DATATYPE_BOOLEAN) != (address.bit >= 0)) return kAddressBadDataType;
      if (array && !IsScalarOf(type, {DATATYPE_SHORT, DATATYPE_WORD})) return kAddressBadDataType;
      break;
    case SerialTypeGroup::Io:
      if (type == DATATYPE_BOOLEAN) return kAddressBadDataType;
      break;
    case SerialTypeGroup::Counter:
      if (!IsScalarOf(type, {DATATYPE_SHORT, DATATYPE_WORD})) return kAddressBadDataType;
      break;
    case SerialTypeGroup::Discrete:
      if (type != DATATYPE_BOOLEAN) return kAddressBadDataType;
      break;
  }
  // The index form decides: a plain Word request for V1[10] leaves as the Word array type.
  if (array) type += kArrayDataTypeOffset;
  return kAddressValid;
}

bool IsWideType(int type) { return IsScalarOf(type, {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT}); }

}  // namespace

int Parse505SerialAddress(std::u16string_view text, _tag505SERADDRESS& out) {
  out = {};
  Parsed parsed;
  if (!RunGrammar(text, parsed)) return kAddressSyntaxError;
  const SerialMemoryType* type = FindSerialMemoryType(parsed.name);
  if (type == nullptr) return kAddressSyntaxError;
  if (parsed.bit >= 0 && type->bit == SerialBitForm::None) return kAddressSyntaxError;
  if (parsed.index && !type->indexForm) return kAddressSyntaxError;
  if (parsed.index && parsed.columns == 0) return kAddressSyntaxError;
  out.type = type;
  out.number = static_cast<std::uint32_t>(parsed.number);
  out.bit = parsed.bit;
  if (parsed.index) {
    // V65530[10] would end at 65530 + 10 - 1 = 65539, past 65536, and is refused. Zero rows, as in
    // V1[0][5], give no elements and fail here too, while zero columns were a syntax error above.
    const std::uint64_t elements = parsed.rows * parsed.columns;
    // The last element must be in the memory too.
    if (elements == 0 || elements > kMaxSerialArrayElements || parsed.number + elements - 1 > kHighestArrayElement)
      return kAddressBadArraySize;
    out.rows = static_cast<std::uint32_t>(parsed.rows);
    out.columns = static_cast<std::uint32_t>(parsed.columns);
  }
  return kAddressValid;
}

int Check505SerialAddress(std::u16string_view text, int& type, int& access, const BitOptions& bits,
                          _tag505SERADDRESS& out) {
  if (!IsScalarOf(type, {DATATYPE_DEFAULT, DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG,
                         DATATYPE_DWORD, DATATYPE_FLOAT, DATATYPE_SHORT_ARRAY, DATATYPE_WORD_ARRAY}))
    return kAddressBadDataType;
  if (const int code = Parse505SerialAddress(text, out); code != kAddressValid) return code;
  const SerialMemoryType& memory = *out.type;

  int checkedAccess = access;
  if (checkedAccess == kAccessDriverChooses) checkedAccess = memory.readOnly ? kAccessReadOnly : kAccessReadWrite;
  if (memory.readOnly && checkedAccess == kAccessReadWrite) return kAddressReadOnly;

  // Works on a copy, since CheckDataType may already have stripped the array offset or filled in
  // the default when it refuses the type.
  int checkedType = type;
  if (const int code = CheckDataType(out, checkedType); code != kAddressValid) return code;

  if (out.number < 1 || out.number > memory.highest) return kAddressOutOfRange;
  // Numbers start at 1, so a multiple of the page size is the last word of its page; a 32-bit
  // value there would need its second word from the next page.
  if (memory.types == SerialTypeGroup::Io && IsWideType(checkedType) && out.number % kSerialIoPageWords == 0)
    return kAddressOutOfRange;
  if (memory.bit == SerialBitForm::Bit && out.bit >= 0) {
    // A mask of 0 is also the mark of a whole value, so a bit number that yields it must not pass.
    out.mask = WordBitMask(out.bit, bits);
    if (out.mask == 0) return kAddressOutOfRange;
  }
  // A missing step is -1 and fails the same test, so a drum preset needs a step from 1 to 16.
  if (memory.bit == SerialBitForm::DrumStep && (out.bit < kFirstDrumStep || out.bit > kLastDrumStep))
    return kAddressOutOfRange;

  out.dataType = checkedType;
  out.access = checkedAccess;
  type = checkedType;
  access = checkedAccess;
  return kAddressValid;
}

std::u16string SerialNormalForm(const _tag505SERADDRESS& address) {
  if (address.type == nullptr) return {};
  // Four letters, three ten-digit numbers and four brackets make 38 characters, so 64 leave room.
  char text[64];
  const std::string name(address.type->name.begin(), address.type->name.end());
  if (address.IsArray()) {
    std::snprintf(text, sizeof text, "%s%05u[%u][%u]", name.c_str(), address.number, address.rows, address.columns);
  } else if (address.bit >= 0) {
    std::snprintf(text, sizeof text, "%s%05u.%01d", name.c_str(), address.number, address.bit);
  } else {
    std::snprintf(text, sizeof text, "%s%05u", name.c_str(), address.number);
  }
  return {text, text + std::char_traits<char>::length(text)};
}

}  // namespace nx::ti505
