/*
 * Takes a tag into the driver in a fixed order: check the device and model, parse the address,
 * settle the data type, choose how the tag is read, and fill its driver area last. PlaceTag
 * decides between a read of the tag's own and a shared numbered block, and it relies on the data
 * type already being settled in the record.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_attach.h"

#include <string_view>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_area.h"
#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"

namespace nx::cipnet {
namespace {

// Arrays and strings are read by themselves; a single value in the numbered block of its file
// window, unless it would cross the window's end (a 32-bit value in the window's last word).
void PlaceTag(CScanTag& record, const pccc::PcccTableAddress& parsed, int deviceNumber) {
  const pccc::PcccAddress& a = parsed.address;
  if (PcccValueCount(parsed) != 0) {
    // A string has a value count too, but its record is not marked as an array.
    if (record.dataType != DATATYPE_STRING) {
      record.flags.isArray = true;
      record.arrayRows = static_cast<WORD>(a.arrayRows);
      record.arrayColumns = static_cast<WORD>(a.arrayColumns);
    }
    kit::SetOwnRead(record, a.readSize);
    return;
  }
  const kit::BlockSpot spot{NumberedBlockKey(static_cast<std::uint32_t>(deviceNumber), a.frameFileNumber,
                                             static_cast<std::uint32_t>(parsed.blockNumber)),
                            a.blockStart, a.blockOffset, static_cast<std::uint32_t>(parsed.blockSize)};
  kit::SetBlockFields(record, spot, kit::BlockArea{.unitBytes = 1}, a.readSize, true);
  // Tested only once the block fields are in place; a value that cannot share the block is read
  // alone with its own size.
  if (record.flags.blockable) {
    // Function-file number 1, for example, gives key 0x80000001, so two instances of one file type
    // never land in the same block.
    record.blockKey2 = kNumberedBlockMark | a.functionFileInstance;
  } else {
    kit::SetOwnRead(record, a.readSize);
  }
}

}  // namespace

PcccDevice PcccDeviceOf(CDevice& device, int model, pccc::SlcSlotTable& slots) {
  auto* prop = static_cast<CLogixDeviceProp*>(device.GetCustomProp());
  // A device without the custom property gets the default slot table and request size of
  // LogixDeviceSettings.
  slots = prop != nullptr ? prop->GetSlotTable() : LogixDeviceSettings{}.slots;
  const int requestSize =
      prop != nullptr ? prop->GetRequestSize() : static_cast<int>(LogixDeviceSettings{}.requestSize);
  return PcccDevice{model, requestSize, slots};
}

bool AttachPcccTag(CScanTag& record) {
  // An empty area goes in before the first test that can fail, so that even a refused record holds
  // a valid PcccTagArea.
  SetTagFields(record, PcccTagArea{});
  CDevice* device = record.device;
  if (device == nullptr || record.tag == nullptr || device->GetModel() == nullptr) return false;
  const int model = ModelIndex(device->GetModel());
  if (!IsPcccModel(model)) return false;
  pccc::SlcSlotTable slots{};
  // Local copies let the check settle the data type while the record stays as it was until the
  // address is accepted.
  int dataType = record.dataType;
  int access = record.access;
  pccc::PcccTableAddress parsed;
  if (ParsePcccAddress(record.tag->GetAddress(), PcccDeviceOf(*device, model, slots), dataType, access, parsed) != 0) {
    LogTagAddressNotValid(record, record.tag->GetAddress());
    return false;
  }
  // Must precede PlaceTag, which reads the record's data type to tell strings from arrays.
  record.dataType = static_cast<DATATYPE>(dataType);
  record.bitMask = parsed.address.bitMask;
  PlaceTag(record, parsed, device->GetDriverNum());
  SetTagFields(record, InitPcccTagArea(parsed, model));
  return true;
}

}  // namespace nx::cipnet
