/*
 * Turns an address text into a byte address, bit mask, array size and block key, or into a code
 * saying why it is refused. CheckToyopucAddress settles names with a leading underscore itself and
 * otherwise has ReadSyntax split the text into a Written, without looking at areas or models.
 * CheckBank or CheckArea then settles the data type first, because the unit in which ranges and
 * offsets are counted depends on it, and goes on to place the address and size the array. The
 * first check that fails decides the code, so changing their order changes which error is
 * reported.
 */
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/addresses.h"

#include "drivers/kit/text/text_cursor.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::toyopuc::eth {
namespace {

constexpr kit::NumberRules kAddressDigits{.base = 16, .maxDigits = 6};
constexpr kit::NumberRules kBitDigits{.base = 16, .cap = 0xFFFF};
constexpr kit::ArrayRules kArray{.number = {.base = 10, .cap = 0xFFFF}};
constexpr unsigned kHighestBit = 15;
constexpr std::uint8_t kNoProgramPrefix = 0;

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }
bool IsLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }

// The address as written, before the checks of its area.
struct Written {
  std::uint8_t prefix = kNoProgramPrefix;
  std::u16string name;
  std::uint32_t address = 0;
  ByteHalf half = ByteHalf::None;
  // -1 means that no bit was written; 0 is a real bit number.
  int bit = -1;
  bool array = false;
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
};

// Suffixes exclude each other: after the address comes H or L, a bit, or an array, and the text
// must end there. A Written never has two of them, which the later type checks rely on.
int ReadSyntax(kit::TextCursor& cursor, bool hasHyphen, Written& written) {
  if (hasHyphen) {
    // A program prefix: "P", one digit, "-".
    if (!cursor.Take(u'P')) return kAddressSyntaxError;
    const char16_t digit = cursor.Peek();
    if (digit < u'0' || digit > u'9') return kAddressSyntaxError;
    cursor.Advance();
    if (!cursor.Take(u'-')) return kAddressSyntaxError;
    // A digit of the right form but outside 1 to 3 is a range error; anything other than a digit
    // was a syntax error above.
    if (digit < u'1' || digit > u'3') return kAddressOutOfRange;
    written.prefix = static_cast<std::uint8_t>(digit - u'0');
  }
  const char16_t first = cursor.Peek();
  if (!IsLetter(first)) return kAddressSyntaxError;
  cursor.Advance();
  written.name = std::u16string(1, first);
  // A hex digit after the first letter normally starts the address: B10 is name B, address 0x10.
  // After E the second character always belongs to the name, so EB10 is name EB, address 0x10.
  if (!cursor.AtEnd() && (!IsHexDigit(cursor.Peek()) || first == u'E')) {
    written.name += cursor.Peek();
    cursor.Advance();
  }
  const auto address = cursor.Number(kAddressDigits);
  if (!address) return kAddressSyntaxError;
  written.address = static_cast<std::uint32_t>(*address);
  if (cursor.AtEnd()) return kAddressValid;
  if (cursor.Take(u'H') || cursor.Take(u'L')) {
    // Take has already moved past the letter, so it is read back from the position before the
    // cursor.
    written.half = cursor.Text()[cursor.Position() - 1] == u'H' ? ByteHalf::High : ByteHalf::Low;
    return cursor.AtEnd() ? kAddressValid : kAddressSyntaxError;
  }
  if (cursor.Take(u'.')) {
    const auto bit = cursor.Number(kBitDigits);
    if (!bit || !cursor.AtEnd()) return kAddressSyntaxError;
    // Bits are hexadecimal: .F is bit 15, while .10 reads as 16 and is out of range rather than a
    // syntax error.
    if (*bit > kHighestBit) return kAddressOutOfRange;
    written.bit = static_cast<int>(*bit);
    return kAddressValid;
  }
  kit::ArrayDimensions dimensions;
  if (kit::ReadArraySuffix(cursor, kArray, dimensions) != kit::SuffixRead::Read || !cursor.AtEnd()) {
    return kAddressSyntaxError;
  }
  // A dimension of zero is well formed but describes no elements. Refusing it here also keeps
  // count - 1 from wrapping later on.
  if (dimensions.rows == 0 || dimensions.columns == 0) return kAddressOutOfRange;
  written.array = true;
  written.rows = static_cast<std::uint32_t>(dimensions.rows);
  written.columns = static_cast<std::uint32_t>(dimensions.columns);
  return kAddressValid;
}

bool IsLong(DATATYPE type) { return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_LBCD; }
bool IsWordSized(DATATYPE type) { return type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD; }
bool IsAllowed(DATATYPE type) {
  return type == DATATYPE_BOOLEAN || type == DATATYPE_BYTE || IsWordSized(type) || IsLong(type);
}

// The element type asked for in an area of `kind` (an array code reads as its element's, and
// is no type of an address without brackets; Default the address's own); nothing for a type the
// address cannot take.
std::optional<DATATYPE> TypeAsked(int dataType, const Written& written, AreaKind kind) {
  if (dataType >= kArrayDataTypeOffset && !written.array) return std::nullopt;
  const auto scalar = static_cast<DATATYPE>(kit::ScalarType(dataType));
  if (scalar != DATATYPE_DEFAULT) return scalar;
  if (written.half != ByteHalf::None) return DATATYPE_BYTE;
  // Tested before the kind of area, so an array in a bit area defaults to words, not to bits.
  if (written.array) return DATATYPE_WORD;
  if (written.bit >= 0) return DATATYPE_BOOLEAN;
  return kind == AreaKind::Bit ? DATATYPE_BOOLEAN : DATATYPE_WORD;
}

// The unit an address of the type counts in, the highest of the range and the extent of a value:
// a range [low, high] of units, the value's first unit and how many more it spans.
struct Span {
  std::uint32_t first = 0;
  std::uint32_t more = 0;
};
struct Range {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  // The sum is widened to 64 bits, so a large extent cannot wrap round and appear to fit.
  bool Holds(const Span& span) const { return span.first >= low && std::uint64_t{span.first} + span.more <= high; }
};

// How the type's units relate to the area's: bits (1), bytes (8) or words (16) of a bit area,
// bytes or words of a word area.
Range RangeIn(std::uint32_t min, std::uint32_t max, AreaKind kind, DATATYPE type) {
  // For a bit area of 0 to 0x7FF, a Boolean may start at 0 to 2047, a byte at 0 to 255, a word at
  // 0 to 127 and a 32-bit value at 0 to 126, since it needs the word after its first.
  if (kind == AreaKind::Bit) {
    if (type == DATATYPE_BOOLEAN) return {min, max};
    if (type == DATATYPE_BYTE) return {min / 8, max / 8};
    const std::uint32_t low = min / 16;
    const std::uint32_t high = max / 16;
    return {low, IsLong(type) ? high - 1 : high};
  }
  // Each word holds two bytes, so words 0 to 9 are bytes 0 to 19.
  if (type == DATATYPE_BYTE) return {2 * min, 2 * max + 1};
  return {min, IsLong(type) ? max - 1 : max};
}

// A byte is written as a word number with L or H: 10L is byte 0x20 and 10H byte 0x21.
std::uint32_t ByteIndex(const Written& written) {
  return 2 * written.address + (written.half == ByteHalf::High ? 1 : 0);
}

// Checks of the area's range and the byte address, for the area's base range or its extension.
int PlaceInArea(const Area& area, Model model, const Written& written, DATATYPE type, ToyopucAddress& parsed) {
  const bool boolean = type == DATATYPE_BOOLEAN;
  const std::uint32_t n = written.array ? parsed.count - 1 : 0;
  // The extent leaves out the second word of the last 32-bit value, which RangeIn has already
  // taken off the upper limit. Three such values at word 0 give first 0 and more 4, and need an
  // area reaching word 5.
  const Span span{.first = type == DATATYPE_BYTE ? ByteIndex(written) : written.address,
                  .more = IsLong(type) ? 2 * n : n};
  std::uint32_t origin = 0;
  std::uint16_t base = area.byteBase;
  // A value has to lie wholly in the base range or wholly in the extension, and the extension is
  // tried only on the Pc10g.
  if (!RangeIn(0, area.max, area.kind, type).Holds(span)) {
    if (model != Model::Pc10g || !area.extension) return kAddressOutOfRange;
    const Range extension = RangeIn(area.extension->min, area.extension->max, area.kind, type);
    if (!extension.Holds(span)) return kAddressOutOfRange;
    parsed.extension = true;
    origin = extension.low;
    base = area.extension->byteBase;
  }
  // Offsets in the extension count from its own start, because its byteBase belongs to that first
  // unit; the base range starts at 0.
  const std::uint32_t relative = span.first - origin;
  std::uint32_t byteAddress = 0;
  if (boolean && area.kind == AreaKind::Bit) {
    byteAddress = base + relative / 8;
    parsed.mask = static_cast<std::uint16_t>(1u << (relative % 8));
    parsed.bitAddress = static_cast<std::uint16_t>(area.byteBase * 8u + written.address);
    if (written.array) {
      parsed.firstBit = static_cast<std::uint8_t>(relative % 8);
      // Rounds up to the whole bytes that the bits touch: 12 bits from bit 5 give (5 + 12 + 7) / 8
      // = 3 bytes.
      parsed.spannedBytes = static_cast<std::uint16_t>((parsed.firstBit + parsed.count + 7) / 8);
    }
  } else if (boolean) {
    byteAddress = base + 2 * relative;
    // In a word area the mask covers all 16 bits, so bit 15 gives 0x8000 at the word's own byte
    // address.
    parsed.mask = static_cast<std::uint16_t>(1u << written.bit);
  } else if (type == DATATYPE_BYTE) {
    byteAddress = base + relative;
  } else {
    byteAddress = base + 2 * relative;
  }
  parsed.byteAddress = static_cast<std::uint16_t>(byteAddress);
  return kAddressValid;
}

// The checks every area and bank address goes through: the byte rule, the types and bits.
int CheckType(AreaKind kind, const Written& written, DATATYPE type) {
  // H or L and the byte type require each other. As a Written with brackets has no half, this also
  // refuses arrays of bytes.
  if ((written.half != ByteHalf::None) != (type == DATATYPE_BYTE)) return kAddressBadDataType;
  if (!IsAllowed(type)) return kAddressBadDataType;
  // An address in a bit area already names its bit, so a further bit suffix is a syntax error.
  if (kind == AreaKind::Bit) return written.bit >= 0 ? kAddressSyntaxError : kAddressValid;
  // In a word area a Boolean needs a bit number and other types must not have one. Brackets
  // exclude a bit, so Boolean arrays pass only in bit areas.
  if ((type == DATATYPE_BOOLEAN) != (written.bit >= 0)) return kAddressBadDataType;
  return kAddressValid;
}

// Has to run before the address is placed, as the range check needs the count. Addresses with a
// leading # cannot be arrays.
int CheckArray(bool multiPoint, const Written& written, ToyopucAddress& parsed) {
  if (!written.array) return kAddressValid;
  if (multiPoint) return kAddressSyntaxError;
  parsed.array = true;
  parsed.rows = written.rows;
  parsed.columns = written.columns;
  parsed.count = written.rows * written.columns;
  return kAddressValid;
}

int SizeArray(DATATYPE type, ToyopucAddress& parsed) {
  if (!parsed.array) {
    parsed.type = type;
    return kAddressValid;
  }
  // A Boolean array's elements are words of its own; what it reads is the bytes its bits span.
  parsed.arrayBytes = parsed.count * (IsLong(type) ? 4 : 2);
  // Uses the spannedBytes set by PlaceInArea, so sizing comes last. Twelve Booleans take 24 bytes
  // as an array but may read only 2 or 3 from the device.
  const std::uint32_t read = type == DATATYPE_BOOLEAN ? parsed.spannedBytes : parsed.arrayBytes;
  if (read > kMaxArrayBytes) return kAddressBadArraySize;
  parsed.type = static_cast<DATATYPE>(type + kArrayDataTypeOffset);
  return kAddressValid;
}

int CheckBank(const Written& written, bool multiPoint, Model model, int dataType, ToyopucAddress& parsed) {
  if (multiPoint) return kAddressSyntaxError;
  const auto index = BankIndexOf(written.name, written.address);
  // The bank is looked up before the model is tested, so an address in no bank is out of range on
  // every model.
  if (!index) return kAddressOutOfRange;
  if (model != Model::Pc10g) return kAddressNotSupportedByModel;
  if (written.prefix != kNoProgramPrefix) return kAddressSyntaxError;
  const auto asked = TypeAsked(dataType, written, AreaKind::Word);
  if (!asked) return kAddressBadDataType;
  const DATATYPE type = *asked;
  if (const int code = CheckType(AreaKind::Word, written, type); code != kAddressValid) return code;
  if (const int code = CheckArray(false, written, parsed); code != kAddressValid) return code;
  const Bank& bank = Banks()[*index];
  const std::uint32_t n = parsed.array ? parsed.count - 1 : 0;
  const Span span{.first = type == DATATYPE_BYTE ? ByteIndex(written) : written.address,
                  .more = IsLong(type) ? 2 * n : n};
  const Range range = RangeIn(bank.first, bank.last, AreaKind::Word, type);
  if (!range.Holds(span)) return kAddressOutOfRange;
  // Bank addresses are stored relative to the bank's first word; the bank number is kept beside
  // them.
  const std::uint32_t relative = span.first - range.low;
  parsed.byteAddress = static_cast<std::uint16_t>(type == DATATYPE_BYTE ? relative : 2 * relative);
  if (type == DATATYPE_BOOLEAN) parsed.mask = static_cast<std::uint16_t>(1u << written.bit);
  parsed.bank = bank.number;
  parsed.bankMarker = bank.number;
  // The index goes above the window number: window 3 of index 2 gives 515. Keys of different banks
  // stay apart as long as window numbers are below 256.
  parsed.blockLow = static_cast<std::uint16_t>(parsed.byteAddress / kBlockWindowBytes + *index * 256);
  return SizeArray(type, parsed);
}

int CheckArea(const Written& written, bool multiPoint, Model model, int dataType, ToyopucAddress& parsed) {
  const auto index = AreaIndexOf(written.name);
  if (!index) return kAddressSyntaxError;
  const Area& area = Areas()[*index];
  if (!area.On(model)) return kAddressNotSupportedByModel;
  const auto asked = TypeAsked(dataType, written, area.kind);
  if (!asked) return kAddressBadDataType;
  const DATATYPE type = *asked;
  const bool prefixed = written.prefix != kNoProgramPrefix;
  if (area.fixedProgram != 0) {
    if (prefixed) return kAddressOutOfRange;
    parsed.program = area.fixedProgram;
  } else {
    parsed.program = written.prefix;
  }
  // On a model with programs, an address needs a prefix unless its area fixes the program. On a
  // model without them, both a prefix and an area with a fixed program are refused.
  if (HasPrograms(model) ? area.fixedProgram == 0 && !prefixed : prefixed || area.fixedProgram != 0) {
    return kAddressSyntaxError;
  }
  if (const int code = CheckType(area.kind, written, type); code != kAddressValid) return code;
  if (const int code = CheckArray(multiPoint, written, parsed); code != kAddressValid) return code;
  parsed.bitArea = area.kind == AreaKind::Bit;
  if (const int code = PlaceInArea(area, model, written, type, parsed); code != kAddressValid) return code;
  // Addresses with a leading # all get the same key, whatever their area or window.
  parsed.blockLow =
      multiPoint ? kMultiPointKey : static_cast<std::uint16_t>(parsed.byteAddress / kBlockWindowBytes + *index * 256);
  parsed.bankMarker = kNoBank | (parsed.extension ? kExtensionMark : 0);
  return SizeArray(type, parsed);
}

}  // namespace

// Zero for anything but an array. spannedBytes is set for Boolean arrays alone, so other arrays
// fall through to their full size.
std::uint16_t ToyopucAddress::ReadBytes() const {
  if (!array) return 0;
  return static_cast<std::uint16_t>(spannedBytes != 0 ? spannedBytes : arrayBytes);
}

// dataType is both the type asked for and, on success, the type settled on; after an error it is
// unchanged. parsed is reset first and may be partly filled when an error is returned, so use it
// only with kAddressValid.
int CheckToyopucAddress(std::u16string_view address, Model model, int& dataType, ToyopucAddress& parsed) {
  parsed = {};
  parsed.text = kit::UpperAscii(address.substr(0, std::min(address.size(), kAddressCharacters)));
  const std::u16string_view text = parsed.text;
  if (!text.empty() && text.front() == u'_') {
    parsed.statistic = StatisticOf(text);
    if (!parsed.statistic) return kAddressSyntaxError;
    // Statistics have one type, so Default and Long are the only requests accepted, and both end
    // as Long.
    if (dataType != DATATYPE_DEFAULT && dataType != DATATYPE_LONG) return kAddressBadDataType;
    dataType = DATATYPE_LONG;
    parsed.type = DATATYPE_LONG;
    return kAddressValid;
  }
  kit::TextCursor cursor(text);
  parsed.multiPoint = cursor.Take(u'#');
  Written written;
  // A hyphen anywhere in the text makes the program prefix compulsory, so a stray one later on is
  // reported as a syntax error.
  if (const int code = ReadSyntax(cursor, text.find(u'-') != std::u16string_view::npos, written);
      code != kAddressValid) {
    return code;
  }
  parsed.address = written.address;
  parsed.half = written.half;
  parsed.bit = written.bit;
  const int code = IsBankAddress(written.name, written.address)
                       ? CheckBank(written, parsed.multiPoint, model, dataType, parsed)
                       : CheckArea(written, parsed.multiPoint, model, dataType, parsed);
  if (code == kAddressValid) dataType = parsed.type;
  return code;
}

}  // namespace nx::toyopuc::eth
