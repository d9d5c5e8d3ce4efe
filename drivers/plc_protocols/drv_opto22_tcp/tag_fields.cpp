/*
 * Turns a checked address into the way a scan tag is read, and gets the address back from the tag
 * later. Placing chooses between a shared block and a read of the tag's own; serving a request
 * parses the address text again, since the record keeps only the placement.
 */
#include "drivers/plc_protocols/drv_opto22_tcp/tag_fields.h"

#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::opto22 {
namespace {

// A block's key is its address in the memory map, above its device.
constexpr unsigned kBlockAddressBits = 32;

}  // namespace

void PlaceOptoTag(CScanTag& record, const OptoAddress& address, int deviceNumber) {
  SetTagFields(record, OptoTagFields{});
  record.flags.isArray = address.array;
  // An array is one row: EU[0-63] gives 1 by 64.
  if (address.array) {
    record.arrayRows = 1;
    record.arrayColumns = static_cast<WORD>(address.elements);
  }
  const auto& block = address.place.block;
  // These never share a block, so no block key is set.
  if (address.kind == AddressKind::Cont || address.array || !block) {
    kit::SetOwnRead(record, static_cast<int>(address.dataSize));
    return;
  }
  const kit::WideBlockKey key = kit::DeviceBlockKey(deviceNumber, block->base, kBlockAddressBits);
  record.blockKey1 = key.key1;
  record.blockKey2 = key.key2;
  record.offset = static_cast<int>(block->offset);
  record.dataSize = static_cast<int>(address.place.valueBytes);
  record.flags.bitAddressed = false;
  // A value that would run past the block's end is not marked blockable.
  record.flags.blockable = kit::FitsInBlock(record.offset, record.dataSize, block->size);
}

OptoTagFields& FieldsOf(CScanTag& record) { return TagFields<OptoTagFields>(record); }

std::optional<OptoAddress> AddressOf(const CScanTag& record) {
  if (record.tag == nullptr) return std::nullopt;
  // The check writes to both arguments, so copies keep the record unchanged. Asking for read
  // access lets read-only items pass.
  int dataType = record.dataType;
  int access = kAccessReadOnly;
  OptoAddress address;
  if (CheckOptoAddress(record.tag->GetAddress(), dataType, access, address) != kAddressValid) return std::nullopt;
  return address;
}

}  // namespace nx::opto22
