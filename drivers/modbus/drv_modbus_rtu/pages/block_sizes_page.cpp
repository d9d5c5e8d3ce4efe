/*
 * Binds the shared block size page to this driver by handing the common base class the page's
 * templates, control IDs and setting fields, plus the coil and register limits of
 * ModbusDeviceSettings.
 */
#include "drivers/modbus/drv_modbus_rtu/pages/block_sizes_page.h"

#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"

namespace nx::modbus_rtu::pages {
namespace {

using S = ModbusDeviceSettings;
constexpr nx::modbus_pages::BlockSizeLimits kLimits{S::kMinCoilBlock, S::kMaxCoilBlock, S::kMinRegisterBlock,
                                                    S::kMaxRegisterBlock};

}  // namespace

CBlockSizesPage::CBlockSizesPage(CDriverPageEntry* entry)
    : Shared(entry, {kBlockSizesWizard, kBlockSizesProperty, kBlockSizesHelp}, kBlockSizeIds, kBlockSizeFields,
             kLimits) {}

}  // namespace nx::modbus_rtu::pages
