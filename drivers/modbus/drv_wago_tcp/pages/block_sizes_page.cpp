/*
 * Fits the shared block size page to this driver by giving it templates, controls, settings
 * members and limits. kFields has to keep the order of kBlockSizeIds (output coils, input coils,
 * internal, holding), or a control would edit another area's size.
 */
#include "drivers/modbus/drv_wago_tcp/pages/block_sizes_page.h"

#include "drivers/modbus/drv_wago_tcp/pages/page_ids.h"

namespace nx::wago::pages {
namespace {

constexpr modbus_pages::BlockSizeLimits kLimits{kMinCoilBlock, kMaxCoilBlock, kMinRegisterBlock, kMaxRegisterBlock};
constexpr modbus_settings::BlockSizeFields<WagoSettings> kFields{
    &WagoSettings::outputCoilBlock, &WagoSettings::inputCoilBlock, &WagoSettings::internalBlock,
    &WagoSettings::holdingBlock};

}  // namespace

CBlockSizesPage::CBlockSizesPage(CDriverPageEntry* entry)
    : modbus_pages::CBlockSizesPage<CWagoDevicePage, WagoSettings>(entry, {kBlocksWizard, kBlocksProperty, kBlocksHelp},
                                                                   kBlockSizeIds, kFields, kLimits) {}

}  // namespace nx::wago::pages
