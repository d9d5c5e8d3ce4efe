#include "drivers/omron_toyopuc_toshiba/common/toshiba/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::toshiba {
namespace {

// A device's byte of the key; 255 for a tag without a device.
constexpr int kNoDevice = 0xFF;
constexpr std::uint32_t kTypesPerDevice = 256;

}  // namespace

ToshibaTagFields& FieldsOf(CScanTag& record) { return TagFields<ToshibaTagFields>(record); }
const ToshibaTagFields& FieldsOf(const CScanTag& record) { return TagFields<ToshibaTagFields>(record); }

void PlaceToshibaTag(CScanTag& record, const ToshibaAddress& parsed, std::size_t model, int deviceNumber) {
  record.dataType = parsed.dataType;
  record.bitMask = parsed.mask;
  SetTagFields(record, ToshibaTagFields{.model = static_cast<std::uint8_t>(model),
                                        .mask = parsed.mask,
                                        .type = parsed.type,
                                        .name = parsed.name,
                                        .typed = parsed.typed,
                                        .number = parsed.number,
                                        .bit = parsed.bit,
                                        .order = parsed.order,
                                        .statusElement = parsed.statusElement});
  if (parsed.order != StringOrder::None) {
    kit::SetOwnRead(record, parsed.stringBytes);
    return;
  }
  const int device = deviceNumber < 0 ? kNoDevice : deviceNumber & 0xFF;
  const std::uint32_t unit = parsed.statusElement ? kElementBytes : 2;
  const int size = parsed.statusElement                  ? static_cast<int>(kElementBytes)
                   : parsed.dataType == DATATYPE_BOOLEAN ? 2
                                                         : static_cast<int>(GetDataTypeSize(parsed.dataType));
  const kit::BlockSpot spot{.key = kit::BlockKey(device, parsed.type, parsed.number / kBlockRegisters, kTypesPerDevice),
                            .offset = static_cast<int>(parsed.number % kBlockRegisters * unit),
                            .blockUnits = kBlockRegisters * unit};
  kit::SetBlockFields(record, spot, kit::BlockArea{.unitBytes = 1}, size, true);
}

}  // namespace nx::toshiba
