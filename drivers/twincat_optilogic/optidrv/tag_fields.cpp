#include "drivers/twincat_optilogic/optidrv/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::optilogic {
namespace {

// One block of each kind a device: the whole rack is read at once, the values kept in the
// module images, so a block holds no data of its own.
constexpr kit::BlockArea kRackItems{.keyArea = 0, .blockSize = 1, .unitBytes = 1, .areasPerDevice = 2};
constexpr kit::BlockArea kPanelItems{.keyArea = 1, .blockSize = 1, .unitBytes = 1, .areasPerDevice = 2};

}  // namespace

void PlaceOptiTag(CScanTag& record, const OptiAddress& address, int deviceNumber) {
  const OptiTagFields fields{.row = static_cast<std::int16_t>(address.row),
                             .slot = static_cast<std::int8_t>(address.slot),
                             .kind = address.Kind(),
                             .index = static_cast<std::int16_t>(address.index),
                             .decimals = static_cast<std::int8_t>(address.decimals),
                             .bitMask = address.bitMask,
                             .arrayBytes = static_cast<std::uint8_t>(address.arrayBytes),
                             .logged = false,
                             .imageFresh = false};
  SetTagFields(record, fields);
  record.bitMask = 0xFFFFFFFFu;  // the bit is the module's to pick from its image
  if (address.HasDimensions()) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.arrayRows);
    record.arrayColumns = static_cast<WORD>(address.arrayColumns);
    kit::SetOwnRead(record, address.arrayBytes);
    return;
  }
  const kit::BlockArea& area = address.Kind() == ItemKind::Panel ? kPanelItems : kRackItems;
  kit::SetBlockFields(record, kit::PlaceInArea(deviceNumber, area, 0), area, 1, true);
}

OptiTagFields& OptiFieldsOf(CScanTag& record) { return TagFields<OptiTagFields>(record); }
const OptiTagFields& OptiFieldsOf(const CScanTag& record) { return TagFields<OptiTagFields>(record); }

}  // namespace nx::optilogic
