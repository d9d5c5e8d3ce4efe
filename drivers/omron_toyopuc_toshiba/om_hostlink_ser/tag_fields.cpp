/*
 * Turns a checked address into the fields of a scan record that decide how its tag is read. The
 * parts of the address go into the driver's own area of the record first, where FieldsOf finds
 * them again; arrays and strings then get a read of their own, and what is left joins a block
 * shared with its neighbours.
 */
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/tag_fields.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::omron::hostlink {
namespace {

constexpr int kWordBytes = 2;

}  // namespace

void PlaceTag(CScanTag& record, const HostLinkAddress& address, int driverNumber) {
  HostLinkTagFields fields;
  fields.word = address.word;
  fields.bitOrLength = address.bit;
  fields.letters[0] = address.letters[0];
  fields.letters[1] = address.letters[1];
  fields.areaCode = address.areaCode;
  fields.order = address.order;
  SetTagFields(record, fields);
  if (address.IsArray()) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.rows);
    record.arrayColumns = static_cast<WORD>(address.columns);
    record.bitMask = 0xFFFF;
    kit::SetOwnRead(record, address.arrayBytes);
    return;
  }
  if (address.IsString()) {
    record.bitMask = 0xFFFFFFFF;
    // For a string the bit member holds the length in bytes, 10 for DM100.10H.
    kit::SetOwnRead(record, address.bit);
    return;
  }
  record.bitMask = address.mask;
  // The record's data type must be set before this call; a type smaller than a word still takes
  // two bytes.
  const int size = std::max(kWordBytes, static_cast<int>(GetDataTypeSize(record.dataType)));
  // An area a command letter.
  const kit::BlockSpot spot{
      .key = kit::BlockKey(driverNumber, static_cast<std::uint8_t>(address.areaCode), address.Block(), 256),
      .blockStart = address.Block() * kBlockWords,
      .offset = static_cast<int>(address.OffsetInBlock()) * kWordBytes,
      .blockUnits = static_cast<std::uint32_t>(kBlockBufferBytes)};
  kit::SetBlockFields(record, spot, kit::BlockArea{}, size, true);
}

const HostLinkTagFields& FieldsOf(const CScanTag& record) { return TagFields<HostLinkTagFields>(record); }

}  // namespace nx::omron::hostlink
