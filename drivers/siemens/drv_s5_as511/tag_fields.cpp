#include "drivers/siemens/drv_s5_as511/tag_fields.h"

#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::s5_as511 {

using s5::S5Address;
using s5::S5Area;
using s5::S5Format;

void PlaceTag(CScanTag& record, const S5Address& a, int driverNumber, bool extended) {
  As511TagFields f;
  f.area = static_cast<std::uint8_t>(a.area);
  f.format = static_cast<std::uint8_t>(a.format);
  f.dataBlock = a.dataBlock;
  f.bit = a.bit;
  f.number = static_cast<std::uint16_t>(a.number);
  f.mask = a.mask;
  f.blockIndex = static_cast<std::uint16_t>(a.blockIndex);
  f.offset = static_cast<std::uint16_t>(a.offset);
  f.extended = extended ? 1 : 0;
  SetTagFields(record, f);
  record.dataSize = static_cast<int>(a.dataSize);
  record.bitMask = a.mask;
  record.flags.bitAddressed = false;
  if (record.dataType == DATATYPE_STRING) {
    record.blockKey1 = 0;
    record.blockKey2 = 0;
    record.offset = 0;
    record.flags.blockable = false;
    return;
  }
  record.blockKey1 = s5::BlockKey(a, driverNumber);
  record.blockKey2 = 0;
  record.offset = static_cast<int>(a.offset);
  record.flags.blockable = true;
}

const As511TagFields& FieldsOf(const CScanTag& record) { return TagFields<As511TagFields>(record); }

S5Address AddressOf(const CScanTag& record) {
  const As511TagFields& f = FieldsOf(record);
  S5Address a;
  a.area = static_cast<S5Area>(f.area);
  a.format = static_cast<S5Format>(f.format);
  a.dataBlock = f.dataBlock;
  a.bit = f.bit;
  a.number = f.number;
  a.mask = f.mask;
  a.blockIndex = f.blockIndex;
  a.offset = record.flags.blockRecord ? static_cast<std::uint32_t>(record.offset) : f.offset;
  a.dataSize = static_cast<std::uint32_t>(record.dataSize);
  return a;
}

}  // namespace nx::s5_as511
