// The dialog templates of the driver's device pages.
#include "drivers/modbus/common/pages/page_controls.h"
#include "drivers/modbus/drv_modbus_ascii/pages/page_ids.h"

namespace modbus_ascii::pages {
namespace {

using nx::modbus_pages::kCheckBox;
using nx::modbus_pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr auto kAccessControls = nx::modbus_pages::DataAccessControls(kDataSettingsIds);
constexpr auto kEncodingControls = nx::modbus_pages::DataEncodingControls(kDataSettingsIds, 130);
constexpr auto kSettingsControls = nx::modbus_pages::Join(kAccessControls, kEncodingControls);

constexpr std::array<ControlTemplate, 2> kBlockRanges = {{
    {WC_STATIC, 0xFFFF, u"Coils (8-2000 in multiples of 8)", 0, {160, 2, 330, 10}},
    {WC_STATIC, 0xFFFF, u"Registers (1-120)", 0, {160, 62, 330, 70}},
}};
constexpr std::array<ControlTemplate, 1> kBlockStringsBox = {{
    {WC_BUTTON, kBlockStrings, u"&Perform block read on strings", kCheckBox, {10, 132, 330, 150}},
}};
constexpr auto kBlockControls =
    nx::modbus_pages::Join(nx::modbus_pages::kBlockSizeLabels, kBlockRanges,
                           nx::modbus_pages::BlockSizeControls(kBlockSizeIds), kBlockStringsBox);
constexpr auto kImportControls = nx::modbus_pages::ImportControls(kImportPageIds);

constexpr DialogTemplate kTemplates[] = {
    {kDataAccessWizard, u"New Device - Data Access Settings", kPageSize, kAccessControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kBlockSizesWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kBlockSizesProperty, u"Block Sizes", kPageSize, kBlockControls},
    {kImportWizard, u"New Device - Variable Import Settings", kPageSize, kImportControls},
    {kImportProperty, u"Variable Import Settings", kPageSize, kImportControls},
    {kEncodingWizard, u"New Device - Data Encoding Settings", kPageSize, kEncodingControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace modbus_ascii::pages
