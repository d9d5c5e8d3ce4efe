/*
 * Builds the address ranges offered as hints by crossing the address table with the data types its
 * rows accept. AddressHints walks the rows, asks RowTakesType about the types in kHintOrder, and
 * lets End write both ends of the range; the order of that list is the order of the hints within a
 * row.
 */
#include "drivers/siemens/drv_s7_listen/address_hints.h"

#include "drivers/siemens/drv_s7_listen/addresses.h"
#include "drivers/siemens/drv_s7_listen/virtual_image.h"

namespace nx::s7listen {
namespace {

constexpr DATATYPE kHintOrder[] = {DATATYPE_BOOLEAN, DATATYPE_BYTE,  DATATYPE_CHAR,  DATATYPE_WORD,
                                   DATATYPE_SHORT,   DATATYPE_BCD,   DATATYPE_DWORD, DATATYPE_LONG,
                                   DATATYPE_LBCD,    DATATYPE_FLOAT, DATATYPE_STRING};

// A number of at least two digits.
std::u16string Number(unsigned value) {
  const std::string digits = value < 10 ? "0" + std::to_string(value) : std::to_string(value);
  return {digits.begin(), digits.end()};
}

// One end of a range: the start (or last) byte of the row's address, with its suffix.
std::u16string End(const AddressRow& row, unsigned block, unsigned byte, const std::u16string& suffix) {
  std::u16string text = row.area;
  if (row.areaCode == kDataBlock) {
    // Block 1 is written without the leading zero that Number would give it.
    text += (block == 1 ? u"1" : Number(block)) + u":" + row.item;
  } else if (*row.item != 0) {
    text += std::u16string(u":") + row.item;
  }
  return text + Number(byte) + suffix;
}

}  // namespace

std::vector<AddressHint> AddressHints() {
  std::vector<AddressHint> hints;
  for (const AddressRow& row : AddressRows()) {
    // Relies on the order of the item codes: the S7 spellings must keep codes below kS.
    if (row.areaCode == kDataBlock && row.itemCode < kS) continue;
    for (const DATATYPE type : kHintOrder) {
      if (!RowTakesType(row, type)) continue;
      const std::u16string name = DataTypeName(type);
      const bool bit = row.IsBitRow();
      const std::u16string first = bit ? u".0" : type == DATATYPE_STRING ? u".n" : u"";
      const std::u16string last = bit ? (row.areaCode == kDataBlock ? u".15" : u".7") : first;
      const auto range = [&](const std::u16string& array) {
        return End(row, 1, 0, first + array) + u" - " + End(row, kDataBlocks, row.largestStart, last + array) + u" " +
               name;
      };
      hints.push_back({range(u""), type});
      // Strings are left out because they have no array form.
      if (row.array && type != DATATYPE_STRING) hints.push_back({range(u" [r][c]"), type});
    }
  }
  return hints;
}

}  // namespace nx::s7listen
