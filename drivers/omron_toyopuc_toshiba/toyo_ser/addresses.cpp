/*
 * Turns a tag's address text into an area, a word, a bit mask and a read block, and derives the
 * block key and data offset from them. CheckSerialAddress works in stages: syntax first, then the
 * data type, then the range, so the first failing stage decides the code returned. BlockKey and
 * Offset rely on a record that passed this check, because they use its area as an index and its
 * blockBase without testing either.
 */
#include "drivers/omron_toyopuc_toshiba/toyo_ser/addresses.h"

#include <algorithm>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::toyopuc::serial {
namespace {

constexpr kit::NumberRules kAddressDigits{.base = 16, .maxDigits = 4};

// Gives the index in kAreas, which the parse record keeps as its area. The letters there are
// capitals, so the text has to be in upper case before this is called.
std::optional<std::size_t> AreaOf(char16_t letter) {
  for (std::size_t i = 0; i < kAreas.size(); ++i) {
    if (kAreas[i].letter == letter) return i;
  }
  return std::nullopt;
}

bool TypeFits(const SerialArea& area, DATATYPE type) {
  switch (type) {
    case DATATYPE_BOOLEAN:
      return area.kind == AreaKind::Bit;
    case DATATYPE_BYTE:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_BCD:
    case DATATYPE_LBCD:
      return true;
    default:
      return false;
  }
}

// A 32-bit value also takes the following word, so its last address is one lower: S03FF passes as
// a Word but is out of range as a Long, which may start at S03FE at most.
bool InRange(const SerialArea& area, DATATYPE type, std::uint16_t address) {
  switch (type) {
    case DATATYPE_BOOLEAN:
      return address <= area.maxBit;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      return address < area.maxWord;
    default:
      return address <= area.maxWord;
  }
}

}  // namespace

std::uint32_t SerialAddress::BlockKey(int driverNumber) const {
  // A device's "#" tags are one block of its own; the others one block a 48-word window of an
  // area, up to 256 areas a device.
  if (multiPoint) return kit::BlockKey(driverNumber, 0, kMultiPointKey, 1);
  return kit::BlockKey(driverNumber & 0xFF, static_cast<std::uint32_t>(area), blockBase, 256);
}

// Two for each word. D0035 is word 53 in the window starting at 48, so its offset is 10; #K0005 is
// placed by its area's base instead, 2 * (0x20 + 5) = 74.
std::uint32_t SerialAddress::Offset() const {
  if (multiPoint) return 2u * (static_cast<std::uint32_t>(word) + kAreas[area].wordBase);
  return 2u * static_cast<std::uint32_t>(word - blockBase);
}

// dataType changes only when the result is kAddressValid; after an error, parsed may be partly
// filled.
int CheckSerialAddress(std::u16string_view address, int& dataType, SerialAddress& parsed) {
  parsed = {};
  parsed.text = kit::UpperAscii(address.substr(0, std::min(address.size(), kAddressCharacters)));
  const std::u16string_view text = parsed.text;
  if (!text.empty() && text.front() == u'_') {
    parsed.statistic = StatisticOf(text);
    if (!parsed.statistic) return kAddressSyntaxError;
    if (dataType != DATATYPE_DEFAULT && dataType != DATATYPE_LONG) return kAddressBadDataType;
    dataType = parsed.type = DATATYPE_LONG;
    return kAddressValid;
  }
  kit::TextCursor cursor(text);
  parsed.multiPoint = cursor.Take(u'#');
  const auto area = AreaOf(cursor.Peek());
  if (!area) return kAddressSyntaxError;
  cursor.Advance();
  const auto number = cursor.Number(kAddressDigits);
  if (!number) return kAddressSyntaxError;
  // Neither H nor L is a hexadecimal digit, so the suffix cannot be taken for part of the number.
  if (cursor.Take(u'H')) {
    parsed.half = ByteHalf::High;
  } else if (cursor.Take(u'L')) {
    parsed.half = ByteHalf::Low;
  }
  if (!cursor.AtEnd()) return kAddressSyntaxError;
  const SerialArea& found = kAreas[*area];
  parsed.area = *area;
  parsed.address = static_cast<std::uint16_t>(*number);
  DATATYPE type = static_cast<DATATYPE>(dataType);
  if (type == DATATYPE_DEFAULT) {
    type = parsed.half != ByteHalf::None ? DATATYPE_BYTE
           : found.kind == AreaKind::Bit ? DATATYPE_BOOLEAN
                                         : DATATYPE_WORD;
  }
  // Byte and the H or L suffix require each other: D0010H as a Word is refused, and so is D0010 as
  // a Byte.
  if ((type == DATATYPE_BYTE) != (parsed.half != ByteHalf::None)) return kAddressBadDataType;
  if (!TypeFits(found, type)) return kAddressBadDataType;
  if (!InRange(found, type, parsed.address)) return kAddressOutOfRange;
  if (type == DATATYPE_BOOLEAN) {
    // M0123 as a Boolean is bit 291, giving word 18 and mask 0x0008.
    parsed.word = static_cast<std::uint16_t>(parsed.address / 16);
    parsed.mask = static_cast<std::uint16_t>(1u << (parsed.address % 16));
  } else {
    parsed.word = parsed.address;
  }
  parsed.blockBase = static_cast<std::uint16_t>(parsed.word - parsed.word % kBlockWords);
  parsed.type = type;
  dataType = type;
  return kAddressValid;
}

}  // namespace nx::toyopuc::serial
