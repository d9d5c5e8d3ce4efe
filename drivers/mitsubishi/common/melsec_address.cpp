#include "drivers/mitsubishi/common/melsec_address.h"

#include <string>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/mitsubishi/common/melsec_address_text.h"

namespace nx::mitsubishi {
namespace {

constexpr int kHexDigits = 4;
constexpr int kDecimalDigits = 5;
constexpr int kPlainDigits = 4;
constexpr int kBitDigits = 2;
constexpr int kLengthDigits = 3;
constexpr std::int32_t kMaxWordBit = 15;
constexpr std::int32_t kMaxLongBit = 31;
constexpr std::int32_t kMinText = 2;
constexpr std::int32_t kMaxText = 128;
constexpr std::int32_t kBitsPerWord = 16;
constexpr std::int32_t kFxLongCountersTo = 255;
constexpr std::int32_t kFxLongCounterBlock = 31;
constexpr std::int32_t kBitArrayWords = 127;
constexpr std::int32_t kFxBitArrayWords = 32;
constexpr std::int32_t kWordArrayWords = 254;
constexpr std::int32_t kFxWordArrayWords = 64;
constexpr std::int32_t kFxLongCounterArray = 32;
constexpr std::int32_t kBitGroup = 2000;
constexpr std::int32_t kFxBitGroup = 480;
constexpr std::int32_t kWordGroup = 254;
constexpr std::int32_t kFxWordGroup = 62;
constexpr std::int32_t kLongGroup = 127;
constexpr std::int32_t kFxLongGroup = 31;
constexpr std::int32_t kReadOnlyFromOnA = 9000;

std::size_t SkipSpaces(kit::TextCursor& cursor) {
  const std::size_t from = cursor.Position();
  cursor.SkipBlanks(kit::Blanks::Space);
  return cursor.Position() - from;
}

bool IsPlainDecimal(int device) {
  switch (device) {
    case kDevTS:
    case kDevTC:
    case kDevCS:
    case kDevCC:
    case kDevTN:
    case kDevCN:
    case kDevSS:
    case kDevSC:
    case kDevSN:
      return true;
    default:
      return false;
  }
}

bool TakesLongSuffix(int device, bool hex) {
  if (hex) {
    return device == kDevX || device == kDevY || device == kDevB || device == kDevW || device == kDevSB ||
           device == kDevSW || device == kDevDX || device == kDevDY;
  }
  return device != kDevTN && device != kDevCN && device != kDevSN && !IsTextDevice(device);
}

int NameLength(std::u16string_view text) {
  if (text.size() < 2 || !IsMelsecNameLetter(text[1]) || text[0] == u'B') return 1;
  const std::u16string_view two = text.substr(0, 2);
  if ((two == u"DS" || two == u"RS" || two == u"WS") && text.size() > 2 && IsMelsecNameLetter(text[2])) return 3;
  return 2;
}

// The address text as far as syntax goes: false on a syntax error.
bool Parse(std::u16string_view text, MelsecSeries series, MelsecAddress& address) {
  if (text.empty() || !IsMelsecNameLetter(text[0])) return false;
  const int nameLength = NameLength(text);
  const auto device = FindMelsecDevice(text.substr(0, nameLength), series);
  if (!device) return false;
  address.device = *device;
  const int d = *device;
  const bool hex = MelsecDeviceAt(d).hex;
  kit::TextCursor cursor(text);
  cursor.Rewind(static_cast<std::size_t>(nameLength));

  const int base = IsOctal(d, series) ? 8 : (hex ? 16 : 10);
  const int most = hex ? kHexDigits : (IsPlainDecimal(d) ? kPlainDigits : kDecimalDigits);
  const auto number = ReadMelsecDigits(cursor, base, most);
  if (!number) return false;
  address.number = *number;

  const bool takesSuffix = TakesBitNumber(d) || IsTextDevice(d);
  if (takesSuffix && (cursor.Peek() == u'.' || cursor.Peek() == u':')) {
    address.colon = cursor.Peek() == u':';
    cursor.Advance();
    const auto suffix = ReadMelsecDigits(cursor, 10, IsTextDevice(d) ? kLengthDigits : kBitDigits);
    if (!suffix) return false;
    address.bitOrLength = *suffix;
  }
  if (IsPlainDecimal(d) && !cursor.AtEnd() && cursor.Peek() != u'[' && cursor.Peek() != u' ') return false;

  const std::size_t spaces = SkipSpaces(cursor);
  if (cursor.Peek() == u'L') {
    if (!TakesLongSuffix(d, hex) || (hex && spaces == 0)) return false;
    cursor.Advance();
    SkipSpaces(cursor);
    address.longFlag = true;
    return cursor.AtEnd();
  }
  return ReadMelsecDimensions(cursor, address.rows, address.columns);
}

bool IsWide(DATATYPE type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

bool IsFxLongCounter(const MelsecAddress& address) {
  return nx::mitsubishi::IsFxLongCounter(address.series, address.device, address.number);
}

DATATYPE DefaultType(const MelsecAddress& address, const MelsecOptions& options) {
  const bool hasBit = address.HasBit();
  if (hasBit && address.bitOrLength > kMaxWordBit) {
    return options.bitAddressIsBoolean ? DATATYPE_BOOLEAN : DATATYPE_LONG;
  }
  if (address.longFlag) return DATATYPE_LONG;
  DATATYPE type = MelsecDeviceAt(address.device).defaultType;
  if (options.bitAddressIsBoolean && hasBit) type = DATATYPE_BOOLEAN;
  if (address.IsArray()) type = DATATYPE_WORD;
  if (IsFxLongCounter(address)) type = DATATYPE_DWORD;
  return type;
}

// The rules a type sets for a bit number or text length; moves a Boolean's bits 16 to 31 to
// the next register when the option allows them.
int CheckTypeRules(MelsecAddress& address, const MelsecOptions& options) {
  const DATATYPE type = address.type;
  if (type == DATATYPE_STRING) {
    if (!IsTextDevice(address.device)) return kMelsecSyntax;
    const std::int32_t length = address.bitOrLength;
    if (length >= 0 && (length % 2 != 0 || length < kMinText || length > kMaxText)) return kMelsecSyntax;
    return kMelsecValid;
  }
  if (!address.HasBit()) return kMelsecValid;
  const std::int32_t bit = address.bitOrLength;
  switch (type) {
    case DATATYPE_BOOLEAN:
      if (bit <= kMaxWordBit) return kMelsecValid;
      if (!options.bitAddressIsBoolean || bit > kMaxLongBit) return kMelsecSyntax;
      address.number += 1;
      address.bitOrLength -= kBitsPerWord;
      return kMelsecValid;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return bit <= kMaxWordBit ? kMelsecValid : kMelsecSyntax;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      return bit <= kMaxLongBit ? kMelsecValid : kMelsecSyntax;
    default:
      return kMelsecSyntax;
  }
}

// The range the address lies in: the device's, or its special range.
struct Range {
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool special = false;
};

Range RangeOf(const MelsecAddress& address) {
  const std::int32_t highest = HighestOf(address.device, address.series);
  const auto special = SpecialRangeOf(address.device, address.series);
  if (special && address.number >= special->first && address.number <= special->last) {
    return {special->first, special->last, true};
  }
  return {0, highest, false};
}

// Special ranges of the A series are read-only.
bool RefusesWrites(const MelsecAddress& address, const Range& range, int requestedAccess) {
  return range.special && address.series == MelsecSeries::A && requestedAccess == 1;
}

int CheckBitDevice(const MelsecAddress& address, const Range& range, int requestedAccess) {
  if (address.type == DATATYPE_FLOAT) return kMelsecTypeNotValid;
  if (RefusesWrites(address, range, requestedAccess)) return kMelsecReadOnly;
  if (address.number > range.last) return kMelsecOutOfRange;
  if (address.type == DATATYPE_BOOLEAN) return kMelsecValid;
  if ((address.number - range.first) % kBitsPerWord != 0) return kMelsecOutOfRange;
  if (IsWide(address.type) && address.number + kMaxLongBit > range.last) return kMelsecOutOfRange;
  return kMelsecValid;
}

bool IsWordType(DATATYPE type) { return type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD; }

int CheckCurrentValue(const MelsecAddress& address, const Range& range) {
  if (IsFxLongCounter(address)) {
    if (!IsWide(address.type) || address.type == DATATYPE_FLOAT) return kMelsecTypeNotValid;
    return address.number > kFxLongCountersTo ? kMelsecOutOfRange : kMelsecValid;
  }
  if (!IsWordType(address.type)) return kMelsecTypeNotValid;
  return address.number > range.last ? kMelsecOutOfRange : kMelsecValid;
}

int CheckRegister(const MelsecAddress& address, const Range& range, int requestedAccess) {
  if (address.type == DATATYPE_BOOLEAN && !address.HasBit()) return kMelsecSyntax;
  if (address.type != DATATYPE_BOOLEAN && !IsWordType(address.type) && !IsWide(address.type)) {
    return kMelsecTypeNotValid;
  }
  if (RefusesWrites(address, range, requestedAccess)) return kMelsecReadOnly;
  const std::int32_t registers = IsWide(address.type) ? 2 : 1;
  return address.number + registers - 1 > range.last ? kMelsecOutOfRange : kMelsecValid;
}

int CheckText(const MelsecAddress& address, const Range& range) {
  if (address.number > range.last) return kMelsecOutOfRange;
  if (address.bitOrLength < 0) return kMelsecSyntax;
  if (address.type != DATATYPE_STRING) return kMelsecTypeNotValid;
  return address.number + address.bitOrLength / 2 > range.last ? kMelsecOutOfRange : kMelsecValid;
}

int CheckRange(const MelsecAddress& address, int requestedAccess) {
  if (address.longFlag && address.type != DATATYPE_LONG) return kMelsecTypeNotValid;
  const Range range = RangeOf(address);
  const int d = address.device;
  if (IsTextDevice(d)) return CheckText(address, range);
  if (IsBitDevice(d)) return CheckBitDevice(address, range, requestedAccess);
  if (d == kDevTN || d == kDevCN || d == kDevSN) return CheckCurrentValue(address, range);
  return CheckRegister(address, range, requestedAccess);
}

std::uint32_t TypeBytes(DATATYPE type) { return IsWide(type) ? 4 : 2; }

int CheckArray(MelsecAddress& address) {
  if (address.type == DATATYPE_BOOLEAN || address.HasBit()) return kMelsecOutOfRange;
  if (address.type == DATATYPE_STRING) return kMelsecTypeNotValid;
  const std::int32_t elements = address.rows * address.columns;
  if (elements == 0) return kMelsecOutOfRange;
  const bool fx = address.series == MelsecSeries::FX3U;
  const std::int32_t words = elements * static_cast<std::int32_t>(TypeBytes(address.type)) / 2;
  const Range range = RangeOf(address);
  if (IsBitDevice(address.device)) {
    if (words > (fx ? kFxBitArrayWords : kBitArrayWords)) return kMelsecOutOfRange;
    if (address.number + kBitsPerWord * words > range.last + 1) return kMelsecOutOfRange;
  } else if (IsFxLongCounter(address)) {
    if (elements > kFxLongCounterArray || address.number + elements - 1 > kFxLongCountersTo) return kMelsecOutOfRange;
  } else {
    if (words > (fx ? kFxWordArrayWords : kWordArrayWords)) return kMelsecOutOfRange;
    if (address.number + words - 1 > range.last) return kMelsecOutOfRange;
  }
  address.arrayBytes = static_cast<std::uint32_t>(elements) * TypeBytes(address.type);
  return kMelsecValid;
}

bool IsRequestable(int type) {
  return type != DATATYPE_CHAR && type != DATATYPE_BYTE && type != DATATYPE_DOUBLE && type != DATATYPE_DATE;
}

// How a device's number is written: its base and the digits it is padded to.
struct NumberForm {
  int base = 10;
  std::size_t width = 4;
};

bool IsFiveDigitDecimal(int device) {
  return device == kDevD || device == kDevR || device == kDevDSH || device == kDevDSL || device == kDevRSH ||
         device == kDevRSL;
}

NumberForm CanonicalNumberForm(int device, MelsecSeries series) {
  if (IsOctal(device, series)) return {8, 4};
  if (MelsecDeviceAt(device).hex) return {16, 4};
  return {10, IsFiveDigitDecimal(device) ? std::size_t{5} : std::size_t{4}};
}

std::string NameAndNumber(int device, std::int32_t number, NumberForm form) {
  std::string digits;
  auto value = static_cast<std::uint32_t>(number);
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[value % static_cast<std::uint32_t>(form.base)]);
    value /= static_cast<std::uint32_t>(form.base);
  } while (value != 0);
  if (digits.size() < form.width) digits.insert(0, form.width - digits.size(), '0');
  return MelsecDeviceAt(device).name + digits;
}

std::string TwoOrThreeDigits(std::int32_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

}  // namespace

int CheckMelsecAddress(MelsecSeries series, const MelsecOptions& options, std::u16string_view text, int& dataType,
                       int& access, MelsecAddress& address) {
  if (!IsRequestable(dataType)) return kMelsecTypeNotValid;
  if (kit::HasControlCharacter(text)) return kMelsecSyntax;
  const std::u16string upper = kit::UpperAscii(text);
  address = MelsecAddress{};
  address.series = series;
  if (!Parse(upper, series, address)) return kMelsecSyntax;

  address.type = dataType == DATATYPE_DEFAULT ? DefaultType(address, options) : static_cast<DATATYPE>(dataType);
  address.access = access != -1 ? access : (series == MelsecSeries::A && address.number >= kReadOnlyFromOnA ? 0 : 1);
  if (const int code = CheckTypeRules(address, options); code != kMelsecValid) return code;
  if (const int code = CheckRange(address, access); code != kMelsecValid) return code;
  if (address.IsArray()) {
    if (const int code = CheckArray(address); code != kMelsecValid) return code;
  }
  address.textOrder = MelsecTextOrder::None;
  if (IsTextDevice(address.device)) {
    const bool high = address.device == kDevDSH || address.device == kDevRSH || address.device == kDevWSH;
    address.textOrder = high ? MelsecTextOrder::HighFirst : MelsecTextOrder::LowFirst;
  }
  dataType = address.IsArray() ? address.type + kArrayDataTypeOffset : address.type;
  access = address.access;
  return kMelsecValid;
}

std::u16string MelsecCanonicalForm(const MelsecAddress& address) {
  const int d = address.device;
  std::string text = NameAndNumber(d, address.number, CanonicalNumberForm(d, address.series));
  if (IsTextDevice(d)) {
    text += "." + TwoOrThreeDigits(address.bitOrLength, 3);
  } else if (address.IsArray()) {
    text += "[" + std::to_string(address.rows) + "][" + std::to_string(address.columns) + "]";
  } else if (address.HasBit()) {
    text += "." + TwoOrThreeDigits(address.bitOrLength, 2);
  }
  return {text.begin(), text.end()};
}

MelsecBlockPlace PlaceInBlock(const MelsecAddress& address, WideGrouping wideGrouping) {
  const bool fx = address.series == MelsecSeries::FX3U;
  const auto special = SpecialRangeOf(address.device, address.series);
  const std::int32_t base = special && address.number >= special->first ? special->first : 0;
  const std::int32_t n = address.number - base;
  MelsecBlockPlace place;
  if (IsBitDevice(address.device)) {
    const std::int32_t group = fx ? kFxBitGroup : kBitGroup;
    place.blockStart = base + n - n % group;
    place.offsetWords = static_cast<std::uint32_t>(n % group / kBitsPerWord);
    place.bit = address.type == DATATYPE_BOOLEAN ? n % kBitsPerWord : -1;
    place.blockWords = static_cast<std::uint32_t>(group / kBitsPerWord);
    return place;
  }
  place.bit = address.HasBit() ? address.bitOrLength : -1;
  if (IsFxLongCounter(address)) {
    const std::int32_t counter = address.number - kFxLongCountersFrom;
    place.blockStart = kFxLongCountersFrom + kFxLongCounterBlock * (counter / kFxLongCounterBlock);
    place.offsetWords = static_cast<std::uint32_t>(2 * (counter % kFxLongCounterBlock));
    place.blockWords = 2 * kFxLongCounterBlock;
    return place;
  }
  const bool wide = IsWide(address.type);
  const bool ownBlocks = wide && wideGrouping == WideGrouping::OwnBlocks;
  const std::int32_t group = ownBlocks ? (fx ? kFxLongGroup : kLongGroup) : (fx ? kFxWordGroup : kWordGroup);
  place.blockStart = base + n - n % group;
  place.offsetWords = static_cast<std::uint32_t>(n % group);
  // A 32-bit value at the group's last start reaches one word past it; blocks that hold both
  // sizes all have that word.
  place.blockWords =
      static_cast<std::uint32_t>(wide || wideGrouping == WideGrouping::RegisterBlocks ? group + 1 : group);
  return place;
}

std::string MelsecDeviceText(int device, MelsecSeries series, std::int32_t number) {
  NumberForm form = CanonicalNumberForm(device, series);
  const bool decimalRegister = device == kDevSD || device == kDevZ || IsTextDevice(device);
  if (form.base == 10 && decimalRegister) form.width = 5;
  return NameAndNumber(device, number, form);
}

}  // namespace nx::mitsubishi
