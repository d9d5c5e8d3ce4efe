#include "drivers/ti505/cpnet/addresses.h"

#include <cstdio>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ti505 {
namespace {

constexpr std::size_t kMaxText = 64;
constexpr std::size_t kMaxNameLetters = 8;
constexpr kit::NumberRules kNumber{.cap = 100'000'000, .maxDigits = 10};
constexpr std::uint32_t kMinStringLength = 2;
constexpr std::uint32_t kMaxStringLength = 250;
constexpr int kFirstDrumStep = 1;
constexpr int kLastDrumStep = 16;
constexpr std::uint32_t kLargestRequest = 250;
constexpr std::uint32_t kLargestWideRequest = 248;
constexpr std::uint32_t kPointsPerWord = 16;

bool IsLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsSeparator(char16_t c) { return c == u'.' || c == u':' || c == u','; }

// How strongly a suffix letter (or the Boolean separator) decides the default type: the
// strongest given wins.
int SuffixRank(char16_t c) {
  switch (c) {
    case u'S':
      return 1;
    case u'D':
      return 2;
    case u'R':
    case u'P':
      return 3;
    case u'B':
      return 4;
    default:
      return 0;
  }
}
constexpr int kBooleanSeparatorRank = 5;

std::u16string Letters(kit::TextCursor& cursor, std::size_t most) {
  std::u16string letters;
  while (letters.size() < most && IsLetter(cursor.Peek())) {
    letters += cursor.Peek();
    cursor.Advance();
  }
  return letters;
}

// "[c]" or "[r][c]", and nothing after it.
int ReadIndex(kit::TextCursor& cursor, _tag505ETHADDRESS& out) {
  const auto first = cursor.Number(kNumber);
  if (!first || !cursor.Take(u']')) return kAddressSyntaxError;
  out.rows = 1;
  out.columns = static_cast<std::uint32_t>(*first);
  if (cursor.Take(u'[')) {
    const auto second = cursor.Number(kNumber);
    if (!second || !cursor.Take(u']')) return kAddressSyntaxError;
    out.rows = out.columns;
    out.columns = static_cast<std::uint32_t>(*second);
  }
  if (!cursor.AtEnd()) return kAddressSyntaxError;
  // An index of no elements is no array size.
  if (out.rows == 0 || out.columns == 0) return kAddressBadArraySize;
  return kAddressValid;
}

bool IsType(int type, std::initializer_list<int> types) {
  for (const int each : types) {
    if (type == each) return true;
  }
  return false;
}

bool IsWideType(int type) { return IsType(type, {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT}); }
bool IsWideRow(const EthernetMemoryType& row) {
  return row.defaultType == DATATYPE_DWORD || row.defaultType == DATATYPE_FLOAT;
}

int DefaultTypeOf(const _tag505ETHADDRESS& a) {
  if (a.separator == u':' || a.separator == u',') return DATATYPE_BOOLEAN;
  switch (a.suffix) {
    case 'S':
      return DATATYPE_SHORT;
    case 'D':
      return DATATYPE_DWORD;
    case 'R':
    case 'P':
      return DATATYPE_FLOAT;
    case 'B':
      return DATATYPE_BCD;
    default:
      break;
  }
  if (a.separator == u'.' && a.bit < 0) return DATATYPE_FLOAT;
  return a.type->defaultType;
}

bool Accepts(const _tag505ETHADDRESS& a, int type) {
  const EthernetMemoryType& row = *a.type;
  if (IsDiscrete(row)) return type == DATATYPE_BOOLEAN;
  if (IsLoopOrAlarm(row)) return type == row.defaultType || (type == DATATYPE_BOOLEAN && IsLoopAlarmFlags(row));
  if (row.defaultType == DATATYPE_DWORD) {
    return IsType(type,
                  {DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT});
  }
  const bool drumPreset = row.bit == EthernetBitForm::DrumStep;
  if (IsType(type, {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD})) return true;
  if (type == DATATYPE_BOOLEAN) return !drumPreset;
  if (IsWideType(type)) return !drumPreset && !(type != DATATYPE_FLOAT && a.bit >= 0);
  return false;
}

// The bit's mask in its element; the whole element for a Boolean of no bit.
std::uint32_t MaskOf(const _tag505ETHADDRESS& a, int bit0, const EthernetAddressOptions& options) {
  const EthernetMemoryType& row = *a.type;
  const int wordBits = row.defaultType == DATATYPE_DWORD ? 32 : 16;
  if (IsDiscrete(row)) {
    const auto mask = static_cast<std::uint16_t>(1u << ((a.number - 1) % kPointsPerWord));
    return options.model == 1 ? static_cast<std::uint16_t>(mask << 8 | mask >> 8) : mask;
  }
  if (bit0 < 0) return wordBits == 32 ? 0xFFFFFFFFu : 0xFFFFu;
  const bool lsbFirst = IsLoopAlarmFlags(row) ? options.loopAlarmLsb : options.words.lsbFirst;
  return OrderedBitMask(bit0, lsbFirst, wordBits);
}

int CheckBit(_tag505ETHADDRESS& a, int type, const EthernetAddressOptions& options) {
  const EthernetMemoryType& row = *a.type;
  if (row.bit == EthernetBitForm::DrumStep)
    return a.bit < kFirstDrumStep || a.bit > kLastDrumStep ? kAddressOutOfRange : kAddressValid;
  int bit0 = -1;
  if (a.bit >= 0) {
    if (row.bit == EthernetBitForm::None) return kAddressOutOfRange;
    bit0 = a.bit;
    if (options.words.base == 1) {
      if (bit0 < 1) return kAddressOutOfRange;
      --bit0;
    }
    int highest = 0;
    if (type == DATATYPE_BOOLEAN) {
      highest = row.defaultType == DATATYPE_DWORD ? 31 : 15;
    } else if (IsType(type, {DATATYPE_SHORT, DATATYPE_WORD})) {
      highest = 15;
    } else if (IsType(type, {DATATYPE_LONG, DATATYPE_DWORD})) {
      highest = 31;
    } else {
      return kAddressOutOfRange;
    }
    if (bit0 > highest) return kAddressOutOfRange;
  }
  if (bit0 >= 0 || type == DATATYPE_BOOLEAN) a.mask = MaskOf(a, bit0, options);
  return kAddressValid;
}

int CheckRanges(const _tag505ETHADDRESS& a, int type, const EthernetAddressOptions& options) {
  const EthernetMemoryType& row = *a.type;
  const std::uint64_t n = a.number;
  if (n < row.low || n > row.high) return kAddressOutOfRange;
  if (IsWideType(type) && n + 1 > row.high) return kAddressOutOfRange;
  if (a.string == EthernetString::HighFirst || a.string == EthernetString::LowFirst) {
    if (n + a.length > row.high) return kAddressOutOfRange;
  }
  if (a.string >= EthernetString::Range && (a.lastNumber < a.number || a.lastNumber > row.high))
    return kAddressOutOfRange;
  if (a.IsArray()) {
    const std::uint64_t bytes = std::uint64_t{GetDataTypeSize(static_cast<DATATYPE>(type))} * a.rows * a.columns;
    const std::uint32_t limit =
        options.requestSize == kLargestRequest && IsWideRow(row) ? kLargestWideRequest : options.requestSize;
    if (n + bytes - 1 > row.high || bytes > limit) return kAddressOutOfRange;
  }
  return kAddressValid;
}

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

}  // namespace

int Parse505EthernetAddress(std::u16string_view text, _tag505ETHADDRESS& out) {
  out = {};
  const std::u16string upper = kit::UpperAscii(kit::WithoutBlanks(text));
  if (upper.empty() || upper.size() > kMaxText) return kAddressSyntaxError;
  kit::TextCursor cursor(upper);
  const std::u16string name = Letters(cursor, kMaxNameLetters);
  out.type = FindEthernetMemoryType(name);
  if (name.starts_with(u"FF")) return out.type != nullptr && cursor.AtEnd() ? kAddressValid : kAddressSyntaxError;
  const auto number = cursor.Number(kNumber);
  if (out.type == nullptr || !number) return kAddressSyntaxError;
  out.number = static_cast<std::uint32_t>(*number);

  int rank = 0;
  while (const int letterRank = SuffixRank(cursor.Peek())) {
    if (letterRank >= rank) {
      rank = letterRank;
      out.suffix = static_cast<char>(cursor.Peek());
    }
    cursor.Advance();
  }
  if (cursor.Take(u'[')) return ReadIndex(cursor, out);
  if (rank > 0) return cursor.AtEnd() ? kAddressValid : kAddressSyntaxError;

  if (IsSeparator(cursor.Peek())) {
    out.separator = static_cast<char>(cursor.Peek());
    cursor.Advance();
    if (out.separator != '.') out.suffix = 0;  // the Boolean separator is the strongest
    const auto bit = cursor.Number(kNumber);
    if (!bit) return cursor.AtEnd() ? kAddressValid : kAddressSyntaxError;
    if (cursor.Peek() == u'H' || cursor.Peek() == u'L') {
      // Strings of a length are V memory's only.
      if (out.type->name != u"V") return kAddressSyntaxError;
      out.string = cursor.Peek() == u'H' ? EthernetString::HighFirst : EthernetString::LowFirst;
      out.length = static_cast<std::uint32_t>(*bit);
      cursor.Advance();
    } else {
      out.bit = static_cast<int>(*bit);
    }
    return cursor.AtEnd() ? kAddressValid : kAddressSyntaxError;
  }
  if (cursor.Take(u'-')) {
    // A range of words of one type: "V100-V110", "C" or "P" after it.
    if (out.type->bit == EthernetBitForm::None || Letters(cursor, kMaxNameLetters) != out.type->name)
      return kAddressSyntaxError;
    const auto last = cursor.Number(kNumber);
    if (!last) return kAddressSyntaxError;
    out.lastNumber = static_cast<std::uint32_t>(*last);
    out.string = cursor.Take(u'C')   ? EthernetString::RangeC
                 : cursor.Take(u'P') ? EthernetString::RangeP
                                     : EthernetString::Range;
    return cursor.AtEnd() ? kAddressValid : kAddressSyntaxError;
  }
  return cursor.AtEnd() ? kAddressValid : kAddressSyntaxError;
}

int Validate505EthernetAddress(_tag505ETHADDRESS& a, int& type, int& access, const EthernetAddressOptions& options) {
  const EthernetMemoryType& row = *a.type;
  int checked = type;
  if (checked >= kArrayDataTypeOffset) {
    if (!a.IsArray()) return kAddressBadDataType;
    checked = ScalarType(checked);
  }
  if (IsForceList(row) || a.string != EthernetString::None) {
    const int only = IsForceList(row) ? row.defaultType : DATATYPE_STRING;
    if (checked == DATATYPE_DEFAULT) checked = only;
    if (checked != only) return kAddressBadDataType;
  } else {
    if (checked == DATATYPE_STRING) return kAddressBadDataType;
    if (checked == DATATYPE_DEFAULT) checked = DefaultTypeOf(a);
    if (!Accepts(a, checked)) return kAddressBadDataType;
  }

  if (!IsForceList(row)) {
    if (const int code = CheckBit(a, checked, options); code != kAddressValid) return code;
    if (a.string == EthernetString::HighFirst || a.string == EthernetString::LowFirst) {
      if (a.length % 2 != 0 || a.length < kMinStringLength || a.length > kMaxStringLength) return kAddressOutOfRange;
    } else if (a.string != EthernetString::None) {
      a.length = 2 * (a.lastNumber - a.number + 1);
    }
    if (const int code = CheckRanges(a, checked, options); code != kAddressValid) return code;
    if (a.IsArray()) {
      if (checked == DATATYPE_BOOLEAN || a.bit >= 0) return kAddressBadDataType;
      checked += kArrayDataTypeOffset;
    }
  }

  int checkedAccess = access;
  if (checkedAccess == kAccessDriverChooses) checkedAccess = row.readOnly ? kAccessReadOnly : kAccessReadWrite;
  if (row.readOnly && checkedAccess == kAccessReadWrite) return kAddressReadOnly;

  a.dataType = checked;
  a.access = checkedAccess;
  type = checked;
  access = checkedAccess;
  return kAddressValid;
}

int Check505EthernetAddress(std::u16string_view text, int& type, int& access, const EthernetAddressOptions& options,
                            _tag505ETHADDRESS& out) {
  if (const int code = Parse505EthernetAddress(text, out); code != kAddressValid) return code;
  return Validate505EthernetAddress(out, type, access, options);
}

std::u16string EthernetNormalForm(const _tag505ETHADDRESS& a) {
  if (a.type == nullptr) return {};
  const std::string name = Narrow(a.type->name);
  if (IsForceList(*a.type)) return std::u16string(a.type->name);
  const int digits = a.type->name == u"V" || a.type->name == u"K" ? 8 : 5;
  const auto number = static_cast<unsigned long>(a.number);
  char text[96];
  int at = std::snprintf(text, sizeof text, "%s%0*lu", name.c_str(), digits, number);
  const auto room = [&] { return sizeof text - static_cast<std::size_t>(at); };
  switch (a.string) {
    case EthernetString::HighFirst:
    case EthernetString::LowFirst:
      std::snprintf(text + at, room(), ".%03u%c", a.length, a.string == EthernetString::HighFirst ? 'H' : 'L');
      break;
    case EthernetString::Range:
    case EthernetString::RangeC:
    case EthernetString::RangeP: {
      const char* letter = a.string == EthernetString::RangeC ? "C" : a.string == EthernetString::RangeP ? "P" : "";
      std::snprintf(text + at, room(), "-%s%0*lu%s", name.c_str(), digits, static_cast<unsigned long>(a.lastNumber),
                    letter);
      break;
    }
    case EthernetString::None:
      if (a.IsArray()) {
        if (a.suffix != 0) at += std::snprintf(text + at, room(), "%c", a.suffix);
        std::snprintf(text + at, room(), " [%u][%u]", a.rows, a.columns);
      } else if (a.separator != 0 && a.bit < 0) {
        std::snprintf(text + at, room(), ".");
      } else if (a.separator != 0) {
        std::snprintf(text + at, room(), "%c%02d", a.separator, a.bit);
      } else if (a.suffix != 0) {
        std::snprintf(text + at, room(), "%c", a.suffix);
      }
      break;
  }
  const std::string_view written(text);
  return {written.begin(), written.end()};
}

}  // namespace nx::ti505
