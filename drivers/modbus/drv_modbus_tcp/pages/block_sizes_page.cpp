#include "drivers/modbus/drv_modbus_tcp/pages/block_sizes_page.h"

#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"

namespace nx::modbus_tcp::pages {
namespace {

constexpr modbus_pages::BlockSizeLimits kLimits{kMinCoilBlock, kMaxCoilBlock, kMinRegisterBlock, kMaxRegisterBlock};

}  // namespace

CBlockSizesPage::CBlockSizesPage(CDriverPageEntry* entry)
    : Shared(entry, {kBlocksWizard, kBlocksProperty, kBlocksHelp}, kBlockSizeIds, kBlockSizeFields, kLimits) {
  TrackChanges({kBlockStringReads});
}

void CBlockSizesPage::DoDataExchange(CDataExchange* dx) {
  Shared::DoDataExchange(dx);
  DDX_Check(dx, kBlockStringReads, shown_.blockStrings);
}

void CBlockSizesPage::CopyFields(DeviceSettings& stored) const {
  Shared::CopyFields(stored);
  stored.blockStrings = shown_.blockStrings;
}

void CBlockSizesPage::ApplyControlRules() { EnableControl(kBlockStringReads, DeviceModel() == Model::Modbus); }

}  // namespace nx::modbus_tcp::pages
