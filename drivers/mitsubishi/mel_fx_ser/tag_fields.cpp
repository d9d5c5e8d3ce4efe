#include "drivers/mitsubishi/mel_fx_ser/tag_fields.h"

#include <algorithm>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::mitsubishi::fx_ser {
namespace {

constexpr std::uint32_t kBlockStartMask = 0xFFFF;

}  // namespace

void PlaceFxTag(CScanTag& record, const FxAddress& address, int driverNumber) {
  FxTagFields fields;
  fields.byteAddress = address.byteAddress;
  fields.forceAddress = address.forceAddress;
  fields.controller = address.controller;
  fields.device = address.device;
  fields.stringKind = address.stringKind;
  SetTagFields(record, fields);
  const int size = FxValueBytes(address);
  if (address.stringKind != StringKind::None) {
    record.bitMask = static_cast<DWORD>(-1);
    kit::SetOwnRead(record, size);
    return;
  }
  record.bitMask = address.bitMask;
  kit::BlockSpot spot;
  spot.blockStart = address.blockStart;
  spot.key = kit::BlockKey(driverNumber, 0, address.blockStart & kBlockStartMask, 1);
  spot.offset = static_cast<int>(address.offset);
  spot.blockUnits = kBlockBytes;
  kit::SetBlockFields(record, spot, kit::BlockArea{.unitBytes = 1}, size, true);
}

const FxTagFields& FxFieldsOf(const CScanTag& record) { return TagFields<FxTagFields>(record); }

std::uint32_t FxFrameAddress(const CScanTag& record) {
  const FxTagFields& f = FxFieldsOf(record);
  if (f.stringKind != StringKind::None) return f.byteAddress + (f.device == FxDevice::R ? kFxFileRegisterBase : 0);
  const std::uint32_t address =
      (record.blockKey1 & kBlockStartMask) + static_cast<std::uint32_t>(std::max(0, record.offset));
  return f.device == FxDevice::R ? address + kFxFileRegisterBase : address;
}

}  // namespace nx::mitsubishi::fx_ser
