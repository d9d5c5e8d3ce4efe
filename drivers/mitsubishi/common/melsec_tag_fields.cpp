/*
 * Lays a checked MELSEC address into a scan tag so that values of one device can be read together.
 * Arrays and texts become reads of their own, while other values get their place from
 * PlaceInBlock, a key from MelsecBlockKey and a byte offset in that block. The record's own fields
 * and the MelsecTagFields area are filled in the same pass, and MelsecFieldsOf reaches that area
 * afterwards.
 */
#include "drivers/mitsubishi/common/melsec_tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::mitsubishi {
namespace {

// The key's areas of a device (its device codes: D, M, ...) and its blocks' starts.
constexpr std::uint32_t kDevicesPerDriverNumber = 256;
// The start takes the low 16 bits of the key, below the device index.
constexpr DWORD kStartBits = 0xFFFF;
constexpr std::int32_t kBitsPerWord = 16;

// Types outside the four wide ones, BOOLEAN among them, count as one register of two bytes.
int ValueBytes(DATATYPE type) {
  const bool wide = type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
  return wide ? 4 : 2;
}

}  // namespace

DWORD MelsecBlockKey(int driverNumber, int device, std::int32_t blockStart) {
  return kit::BlockKey(driverNumber, static_cast<std::uint32_t>(device), static_cast<DWORD>(blockStart) & kStartBits,
                       kDevicesPerDriverNumber);
}

void PlaceMelsecTag(CScanTag& record, const MelsecAddress& address, int driverNumber, WideGrouping wide) {
  MelsecTagFields fields;
  fields.number = address.number;
  fields.bitOrLength = static_cast<std::int16_t>(address.bitOrLength);
  fields.device = static_cast<std::uint8_t>(address.device);
  fields.series = address.series;
  fields.textOrder = address.textOrder;
  if (address.IsArray()) {
    SetTagFields(record, fields);
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.rows);
    record.arrayColumns = static_cast<WORD>(address.columns);
    record.bitMask = kNoBitMask;
    kit::SetOwnRead(record, static_cast<int>(address.arrayBytes));
    return;
  }
  if (IsTextDevice(address.device)) {
    SetTagFields(record, fields);
    record.bitMask = kNoBitMask;
    kit::SetOwnRead(record, address.bitOrLength);
    return;
  }
  // The fields are stored after this step because they carry the block's start; for arrays and
  // texts it stays 0.
  const MelsecBlockPlace place = PlaceInBlock(address, wide);
  fields.blockStart = place.blockStart;
  SetTagFields(record, fields);
  record.bitMask = place.bit >= 0 ? DWORD{1} << place.bit : kNoBitMask;
  kit::BlockSpot spot;
  spot.key = MelsecBlockKey(driverNumber, address.device, place.blockStart);
  // Words become bytes here: D300 in the block from D254 lies 46 words in, so its offset is 92.
  spot.offset = static_cast<int>(2 * place.offsetWords);
  spot.blockUnits = 2 * place.blockWords;
  // A bit past 15 is a bit of the register after.
  const int bytes = place.bit >= kBitsPerWord ? 4 : ValueBytes(address.type);
  kit::SetBlockFields(record, spot, kit::BlockArea{}, bytes, true);
}

MelsecTagFields& MelsecFieldsOf(CScanTag& record) { return TagFields<MelsecTagFields>(record); }
const MelsecTagFields& MelsecFieldsOf(const CScanTag& record) { return TagFields<MelsecTagFields>(record); }

}  // namespace nx::mitsubishi
