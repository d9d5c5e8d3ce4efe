/*
 * Checks an address typed for a PLC model and turns it into what a request needs: base word, word
 * offset, bit mask, segment and byte count. CheckAddress has ReadParsed split the text, then hands
 * the parts to CheckBitArea or CheckVMemory according to the prefix. These settle the data type
 * and test the model's ranges, and Canonical writes the address in its uniform spelling. Results
 * are gathered in local copies, so the caller's type and address change only on success.
 */
#include "drivers/adkoyo/ecom/addresses.h"

#include <array>
#include <cstdio>
#include <string>

#include "common/values/datatype.h"
#include "drivers/adkoyo/ecom/models.h"
#include "drivers/protocols/koyo/address_notation.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ecom {
namespace {

// The fixed protocol numbers of one address area. An entry's place in kTypes is also the prefix
// index used throughout, so neither order may change without the other.
struct AddressType {
  std::uint16_t baseWord;  // of a bit area; V-memory sends its own word + 1
  std::uint16_t bitCode;
  std::uint8_t areaId;
  bool segmented;  // a bit area of more than one 1024-bit block
};
// In the order of the notation's prefixes: X, Y, C, S, SP, T, CT, GX, GY, V.
constexpr std::array<AddressType, kVMemoryType + 1> kTypes{{
    {0x4101, 0xE000, 1, false},
    {0x4141, 0xE800, 2, false},
    {0x4181, 0xF000, 5, true},
    {0x4201, 0xF800, 6, false},
    {0x4281, 0xFE00, 4, false},
    {0x4241, 0xFC00, 9, false},
    {0x4261, 0xFD00, 10, false},
    {0x4001, 0xC000, 7, true},
    {0x4081, 0xD000, 11, true},
    {0, 0, 8, false},
}};

// What follows the prefix.
struct Parsed {
  // Already converted from the octal digits of the text; the number after the dot and the
  // dimensions are decimal.
  std::uint32_t value = 0;
  bool dot = false;
  // A bit number when mode is None, otherwise the length of a string in bytes.
  std::uint64_t dotNumber = 0;
  StringMode mode = StringMode::None;
  bool array = false;
  std::uint64_t rows = 0;
  std::uint64_t columns = 0;
};

// The parts as the checks take them; a syntax error for brackets holding a zero.
int ReadParsed(std::u16string_view text, std::uint8_t& typeIndex, Parsed& p) {
  koyo::AddressParts parts;
  switch (koyo::ReadAddressParts(text, koyo::kEcomNotation, parts)) {
    case koyo::PartsRead::Read:
      break;
    case koyo::PartsRead::DimensionTooLarge:
      return kAddressBadArraySize;
    default:
      return kAddressSyntaxError;
  }
  // Later size checks subtract 1 from a word count, so a dimension of zero must not get past this
  // point.
  if (parts.HasBrackets() && (parts.rows == 0 || parts.columns == 0)) return kAddressSyntaxError;
  typeIndex = static_cast<std::uint8_t>(parts.prefix);
  p = {.value = parts.octal,
       .dot = parts.dot,
       .dotNumber = parts.dotNumber,
       .mode = parts.lengthLetter == u'H'   ? StringMode::High
               : parts.lengthLetter == u'L' ? StringMode::Low
                                            : StringMode::None,
       .array = parts.HasBrackets(),
       .rows = parts.rows,
       .columns = parts.columns};
  return kAddressValid;
}

std::u16string Formatted(const char* format, auto... values) {
  // Long enough for the longest spelling: two letters of prefix, 11 octal digits and two bracketed
  // 20-digit dimensions come to 57 characters.
  char text[96];
  std::snprintf(text, sizeof text, format, values...);
  return {text, text + std::char_traits<char>::length(text)};
}

// Writes the number in octal without leading zeros, so that different spellings of an address
// compare equal. An array of one row is written with its columns alone: 1 row of 4 at V02000 gives
// V2000[4].
std::u16string Canonical(std::uint8_t typeIndex, const Parsed& p) {
  const std::u16string_view prefix = koyo::kEcomNotation.prefixes[typeIndex];
  const std::string narrow(prefix.begin(), prefix.end());
  if (p.array && p.rows == 1) return Formatted("%s%o[%llu]", narrow.c_str(), p.value, p.columns);
  if (p.array) return Formatted("%s%o[%llu][%llu]", narrow.c_str(), p.value, p.rows, p.columns);
  if (p.mode != StringMode::None) {
    return Formatted("%s%o.%llu%c", narrow.c_str(), p.value, p.dotNumber, p.mode == StringMode::High ? 'H' : 'L');
  }
  if (p.dot) return Formatted("%s%o.%llu", narrow.c_str(), p.value, p.dotNumber);
  return Formatted("%s%o", narrow.c_str(), p.value);
}

int CheckBitArea(int model, std::uint8_t typeIndex, const Parsed& p, int& type, EcomAddress& out) {
  // Turns Default into Boolean and then accepts nothing else, as a bit area holds single bits.
  auto checkType = [&type] {
    if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
    return type == DATATYPE_BOOLEAN;
  };
  const auto area = static_cast<BitArea>(typeIndex);
  // For X the data type is tested ahead of the syntax, so a wrong type together with a dot or
  // brackets is told as a type error. The other areas tell the dot or brackets first.
  if (area == BitArea::X && !checkType()) return kAddressBadDataType;
  if (p.dot) return kAddressSyntaxError;
  if (p.array) return kAddressNoArrays;
  if (!checkType()) return kAddressBadDataType;
  const auto ranges = BitAreaRanges(model, area);
  if (ranges.empty()) return kAddressNotSupportedByModel;
  bool inside = false;
  // An area may consist of several separate ranges; lying in one of them is enough.
  for (const OctalRange& r : ranges) inside = inside || r.Holds(p.value);
  if (!inside) return kAddressOutOfRange;
  const AddressType& t = kTypes[typeIndex];
  out.baseWord = t.baseWord;
  // X21 is 17 in decimal: word offset 1, mask 1 << 1, and bit address 0xE000 + 17 = 0xE011.
  out.wordOffset = static_cast<std::uint16_t>(p.value / 16);
  out.mask = std::int64_t{1} << (p.value % 16);
  out.bitAddress = static_cast<std::uint16_t>(t.bitCode + p.value);
  // The segment counts 1024-bit blocks, so C2000, bit 1024, is in segment 1. The word offset above
  // still counts from the start of the area and not from the segment, unlike that of V-memory.
  out.segment = t.segmented ? static_cast<std::uint16_t>(p.value / kBlockBits) : 0;
  return kAddressValid;
}

// The type of a V address given as Default.
int DefaultVType(const Parsed& p) {
  // These two ranges are BCD and are tested ahead of the dot. Elsewhere the form decides: V2000 is
  // Short, V2000.5 Boolean and V2000.10H String.
  if (p.value <= 0377 || (p.value >= 01000 && p.value <= 01177)) return DATATYPE_BCD;
  if (p.dot) return p.mode == StringMode::None ? DATATYPE_BOOLEAN : DATATYPE_STRING;
  return DATATYPE_SHORT;
}

// A bit or a string of a V word: the type's own rules.
int CheckDot(const Parsed& p, int scalar) {
  // A length is not checked for size here, because its limit depends on the memory region, which
  // the caller looks up afterwards.
  if (p.mode != StringMode::None) return scalar == DATATYPE_STRING ? kAddressValid : kAddressBadDataType;
  switch (scalar) {
    case DATATYPE_BOOLEAN:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      // The bit number has to fit the type: up to 15 in one word, up to 31 in the two words of a
      // Long or DWord.
      return p.dotNumber <= 15 ? kAddressValid : kAddressSyntaxError;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return p.dotNumber <= 31 ? kAddressValid : kAddressSyntaxError;
    case DATATYPE_STRING:
      return kAddressSyntaxError;
    default:
      return kAddressBadDataType;
  }
}

int CheckVMemory(int model, const Parsed& p, int& scalar, EcomAddress& out) {
  if (scalar == DATATYPE_DEFAULT) scalar = DefaultVType(p);
  if (p.array && scalar == DATATYPE_BOOLEAN) return kAddressNoArrays;
  // A Boolean needs a bit number and a String a length, and both come after the dot.
  if (!p.dot && (scalar == DATATYPE_STRING || scalar == DATATYPE_BOOLEAN)) return kAddressBadDataType;
  if (p.dot) {
    if (const int code = CheckDot(p, scalar); code != kAddressValid) return code;
  }
  const OctalRange* region = nullptr;
  for (const OctalRange& r : VMemoryRegions(model)) {
    if (r.Holds(p.value)) {
      region = &r;
      break;
    }
  }
  if (region == nullptr) return kAddressOutOfRange;
  out.wordMemory = true;
  if (p.mode != StringMode::None) {
    // A string must be an even number of bytes, at least 2, and end within its region. V2000.10H
    // takes 5 words, V2000 to V2004. The length limits stand before the sum, so that neither a
    // zero nor a huge length reaches it.
    if (!region->block || p.dotNumber % 2 != 0 || p.dotNumber < 2 || p.dotNumber > kMaxBlockBytes ||
        p.value + p.dotNumber / 2 - 1 > region->high) {
      return kAddressOutOfRange;
    }
    out.byteCount = static_cast<std::uint32_t>(p.dotNumber);
    // Strings and arrays are read as a block from their own first word, so there is no segment or
    // offset; word numbers sent start at 1, hence the + 1.
    out.baseWord = static_cast<std::uint16_t>(p.value + 1);
    return kAddressValid;
  }
  if (p.array) {
    if (!region->block) return kAddressOutOfRange;
    const std::uint64_t bytes = std::uint64_t{GetDataTypeSize(static_cast<DATATYPE>(scalar))} * p.rows * p.columns;
    // The last word must lie in the region as well. V2000[2][5] of Short is 20 bytes or 10 words
    // and ends at V2011.
    if (bytes > kMaxBlockBytes || p.value + bytes / 2 - 1 > region->high) return kAddressBadArraySize;
    out.byteCount = static_cast<std::uint32_t>(bytes);
    out.baseWord = static_cast<std::uint16_t>(p.value + 1);
    return kAddressValid;
  }
  // A 64-bit one is shifted, so bit 31 of a Long gives a positive mask.
  if (p.dot) out.mask = std::int64_t{1} << p.dotNumber;
  out.segment = static_cast<std::uint16_t>(p.value / kBlockWords);
  out.wordOffset = static_cast<std::uint16_t>(p.value % kBlockWords);
  // Single items share the base of their block, which lets neighbours be read together. Base word
  // plus word offset is the address + 1, the same number a string or array there would send.
  out.baseWord = static_cast<std::uint16_t>(out.segment * kBlockWords + 1);
  return kAddressValid;
}

constexpr std::uint32_t TypeBit(int type) { return std::uint32_t{1} << type; }
// Char, Byte, Double and Date have no place here.
constexpr std::uint32_t kAllowedTypes = TypeBit(DATATYPE_STRING) | TypeBit(DATATYPE_BOOLEAN) | TypeBit(DATATYPE_SHORT) |
                                        TypeBit(DATATYPE_WORD) | TypeBit(DATATYPE_LONG) | TypeBit(DATATYPE_DWORD) |
                                        TypeBit(DATATYPE_FLOAT) | TypeBit(DATATYPE_BCD) | TypeBit(DATATYPE_LBCD);

bool Allowed(int scalar) {
  // The range test must come before TypeBit, as shifting a 32-bit value by a negative count or by
  // 32 and more is undefined.
  return scalar == DATATYPE_DEFAULT || (scalar >= 0 && scalar < 32 && (kAllowedTypes & TypeBit(scalar)) != 0);
}

}  // namespace

int CheckAddress(int model, std::u16string_view text, int& type, EcomAddress& out) {
  if (model < 0 || model >= kModelCount) return kAddressNotSupportedByModel;
  // An array type is reduced to its element type. Whether the result is an array is decided by the
  // brackets in the text, not by the type passed in.
  int scalar = ScalarType(type);
  if (!Allowed(scalar)) return kAddressBadDataType;
  EcomAddress result;
  Parsed p;
  if (const int code = ReadParsed(text, result.typeIndex, p); code != kAddressValid) return code;
  const int code = result.typeIndex == kVMemoryType ? CheckVMemory(model, p, scalar, result)
                                                    : CheckBitArea(model, result.typeIndex, p, scalar, result);
  if (code != kAddressValid) return code;
  result.value = static_cast<std::uint16_t>(p.value);
  // -1 means no dot, which keeps it apart from bit 0.
  result.dotNumber = p.dot ? static_cast<int>(p.dotNumber) : -1;
  result.stringMode = p.mode;
  result.rows = static_cast<std::uint32_t>(p.rows);
  result.columns = static_cast<std::uint32_t>(p.columns);
  result.areaId = kTypes[result.typeIndex].areaId;
  result.canonical = Canonical(result.typeIndex, p);
  // Default has been replaced by a real type by now; for brackets the array offset is added back.
  type = p.array ? scalar + kArrayDataTypeOffset : scalar;
  out = std::move(result);
  return kAddressValid;
}

}  // namespace nx::ecom
