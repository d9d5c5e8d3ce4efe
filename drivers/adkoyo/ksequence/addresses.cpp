/*
 * Turns an address text into the word, bit address and mask the channel engine sends, together
 * with one canonical spelling. CheckAddress clears the result, has the shared Koyo parser split
 * the text, and repacks the parts as an Element. The prefix then picks the bit area check or the
 * V-memory check. Both settle the data type first, then test the ranges, and fill in the protocol
 * fields only once nothing can fail. The caller's type may already have changed when a check
 * fails.
 */
#include "drivers/adkoyo/ksequence/addresses.h"

#include <array>
#include <cstdio>
#include <string>

#include "common/values/datatype.h"
#include "drivers/adkoyo/ksequence/models.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/koyo/address_notation.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ksequence {
namespace {

constexpr std::uint32_t kMaxNumber = 65535;
constexpr int kMaxBit = 15;

struct AreaBase {
  std::uint16_t word;
  std::uint16_t bit;
};
// The V-memory word and the bit address of each bit area's first bit.
constexpr std::array<AreaBase, kBitAreaCount> kAreaBases{{
    {0x4100, 0xE000},  // X
    {0x4140, 0xE800},  // Y
    {0x4000, 0xC000},  // GX
    {0x4080, 0xD000},  // GY
    {0x4180, 0xF000},  // C
    {0x4200, 0xF800},  // S
    {0x4240, 0xFC00},  // T
    {0x4260, 0xFD00},  // CT
    {0x4280, 0xFE00},  // SP
}};

// What follows the prefix.
struct Element {
  std::uint32_t number = 0;
  // -1 means no bit, since 0 is a valid bit number.
  int bit = -1;
  bool bcd = false;
  int brackets = 0;
  std::uint64_t rows = 1;
  std::uint64_t columns = 1;
  std::uint64_t Elements() const { return rows * columns; }
  // Brackets around a single element do not make an array: V2000 [1] is checked as a plain word
  // and becomes V02000.
  bool Array() const { return brackets > 0 && Elements() >= 2; }
};

Element ElementOf(const koyo::AddressParts& parts) {
  Element e{.number = parts.octal,
            .bit = parts.dot ? static_cast<int>(parts.dotNumber) : -1,
            .bcd = parts.bcd,
            .brackets = parts.brackets};
  if (parts.HasBrackets()) {
    e.rows = parts.rows;
    e.columns = parts.columns;
  }
  return e;
}

std::u16string Formatted(const char* format, auto... values) {
  char text[64];
  std::snprintf(text, sizeof text, format, values...);
  return {text, text + std::char_traits<char>::length(text)};
}

int CheckBitArea(int model, std::uint8_t typeIndex, const Element& e, int& type, KSequenceAddress& out) {
  // A bit has no BCD form, so ":B" forces a type that the Boolean test below refuses, even when
  // the caller asked for Boolean.
  if (e.bcd) type = DATATYPE_BCD;
  if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
  if (type != DATATYPE_BOOLEAN) return kAddressBadDataType;
  if (e.Array()) return kAddressNoArrays;
  if (e.bit >= 0) return kAddressSyntaxError;
  const auto area = static_cast<BitArea>(typeIndex);
  const std::uint32_t w = e.number / 16;
  if (w >= BitAreaWords(model, area)) {
    // Special relays have a second block of words beyond the first; the other areas end at their
    // word count.
    const NumberRange extension = SpecialRelayExtension(model);
    if (area != BitArea::SP || w < extension.low || w > extension.high) return kAddressOutOfRange;
  }
  const AreaBase base = kAreaBases[typeIndex];
  // Y21 is octal for 17: word 1 of the area, so word address 0x4141, bit address 0xE811 and mask
  // 0x0002. The text becomes Y021.
  out.wordAddress = static_cast<std::uint16_t>(base.word + w);
  out.writeAddress = static_cast<std::uint16_t>(base.bit + e.number);
  out.mask = static_cast<std::uint16_t>(1u << (e.number % 16));
  const char* format = e.number < 01000 ? "%s%03o" : "%s%04o";
  const std::u16string_view letters = koyo::kKSequenceNotation.prefixes[typeIndex];
  const std::string prefix(letters.begin(), letters.end());
  out.canonical = Formatted(format, prefix.c_str(), static_cast<unsigned>(e.number));
  return kAddressValid;
}

bool DefaultsToBcd(std::uint32_t value) { return value <= 255 || (value >= 512 && value <= 766); }

bool IsVScalarType(int type) {
  switch (type) {
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_BCD:
    case DATATYPE_LBCD:
      return true;
    default:
      return false;
  }
}

bool FitsOneRange(int model, std::uint32_t first, std::uint32_t words) {
  const std::uint32_t last = first + words - 1;
  // The whole span must lie inside one range; a value that starts in one range and ends in the
  // next is refused.
  for (const NumberRange& range : VMemoryRanges(model)) {
    if (first >= range.low && last <= range.high) return true;
  }
  return false;
}

std::u16string VCanonical(const Element& e) {
  const auto n = static_cast<unsigned>(e.number);
  // The suffixes cannot meet here: CheckVMemory has already refused an array with a bit or with
  // ":B".
  if (e.bit >= 0) return Formatted("V%05o.%02d", n, e.bit);
  if (e.bcd) return Formatted("V%05o:B", n);
  if (!e.Array()) return Formatted("V%05o", n);
  if (e.brackets == 1) return Formatted("V%05o [%d]", n, static_cast<int>(e.columns));
  return Formatted("V%05o [%d][%d]", n, static_cast<int>(e.rows), static_cast<int>(e.columns));
}

int CheckVMemory(int model, const Element& e, int& type, KSequenceAddress& out) {
  if (type == DATATYPE_DEFAULT) {
    if (e.bcd) {
      type = DATATYPE_BCD;
    } else if (e.bit >= 0) {
      type = DATATYPE_BOOLEAN;
    } else {
      type = DefaultsToBcd(e.number) ? DATATYPE_BCD : DATATYPE_WORD;
    }
  }
  if (e.bcd && type != DATATYPE_BCD) return kAddressBadDataType;
  // A bit takes only Boolean and a whole word never does, so plain V2000 as Boolean is a data type
  // error.
  if (e.bit >= 0 ? type != DATATYPE_BOOLEAN : !IsVScalarType(type)) return kAddressBadDataType;
  std::uint64_t words = 0;
  if (e.Array()) {
    if (e.bit >= 0) return kAddressSyntaxError;
    if (type != DATATYPE_SHORT && type != DATATYPE_WORD) return kAddressBadDataType;
    words = e.Elements();
  } else {
    words = type == DATATYPE_BOOLEAN ? 1 : GetDataTypeSize(static_cast<DATATYPE>(type)) / 2;
  }
  // The first test runs in 64 bits and comes before the narrowing cast, so a huge array cannot
  // wrap into a valid range. It also means that an array both too long and out of range reports
  // the range.
  if (e.number + words - 1 > kMaxNumber || !FitsOneRange(model, e.number, static_cast<std::uint32_t>(words)))
    return kAddressOutOfRange;
  if (words > kMaxArrayWords) return kAddressBadArraySize;
  out.wordAddress = static_cast<std::uint16_t>(e.number);
  out.writeAddress = out.wordAddress;
  out.bitNumber = e.bit;
  out.mask = e.bit >= 0 ? static_cast<std::uint16_t>(1u << e.bit) : 0;
  out.words = static_cast<std::uint32_t>(words);
  if (e.Array()) {
    out.arrayRows = static_cast<std::uint32_t>(e.rows);
    out.arrayColumns = static_cast<std::uint32_t>(e.columns);
    // Done last, because the tests above compare scalar types. V2000 [4][2] as Word gives 8 words
    // and the Word array type.
    type += DATATYPE_STRING_ARRAY;
  }
  out.canonical = VCanonical(e);
  return kAddressValid;
}

}  // namespace

int CheckAddress(int model, std::u16string_view text, int& type, KSequenceAddress& out) {
  out = KSequenceAddress{};
  if (model < 0 || model >= kModelCount) return kAddressModelNotServed;
  if (text.empty() || kit::HasControlCharacter(text)) return kAddressSyntaxError;
  // An array type from an earlier check is reduced to its scalar, so a canonical array text can be
  // checked again with the type it returned.
  type = ScalarType(type);
  koyo::AddressParts parts;
  const koyo::PartsRead read = koyo::ReadAddressParts(text, koyo::kKSequenceNotation, parts);
  out.typeIndex = static_cast<std::uint8_t>(parts.prefix);
  if (read != koyo::PartsRead::Read || (parts.dot && parts.dotNumber > kMaxBit)) return kAddressSyntaxError;
  const Element element = ElementOf(parts);
  if (out.typeIndex == kVMemoryType) return CheckVMemory(model, element, type, out);
  return CheckBitArea(model, out.typeIndex, element, type, out);
}

}  // namespace nx::ksequence
