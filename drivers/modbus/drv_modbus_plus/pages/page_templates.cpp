// The dialog templates of the Modbus Plus driver's pages.
#include <array>

#include "drivers/modbus/common/mbplus/adapter_page.h"
#include "drivers/modbus/common/pages/page_controls.h"
#include "drivers/modbus/drv_modbus_plus/pages/page_ids.h"

namespace nx::modbus_plus::pages {
namespace {

using nx::modbus_pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// The wizard form adds a line of instruction to the adapter list; the property form below goes
// without it.
constexpr auto kAdapterWizardControls = nx::mbplus::pages::AdapterWizardControls(
    u"Select the adapter number that your Modbus Plus card is using.", kAdapterList);
constexpr auto kAdapterControls = nx::mbplus::pages::AdapterControls(kAdapterList);

constexpr auto kAccessControls = nx::modbus_pages::DataAccessControls(kDataSettingsIds);
// The last argument sets where the encoding controls start: 10 on their own wizard page, 142 on
// the property form, inside the group box that begins at 130.
constexpr auto kEncodingControls = nx::modbus_pages::DataEncodingControls(kDataSettingsIds, 10);
// The property form: the two groups, one above the other.
constexpr std::array<ControlTemplate, 2> kGroups{{
    {WC_BUTTON, 0xFFFF, u" Data Access ", BS_GROUPBOX, {2, 0, 338, 128}},
    {WC_BUTTON, 0xFFFF, u" Data Encoding ", BS_GROUPBOX, {2, 130, 338, 238}},
}};
constexpr auto kSettingsControls =
    nx::modbus_pages::Join(kGroups, kAccessControls, nx::modbus_pages::DataEncodingControls(kDataSettingsIds, 142));
// These labels need real IDs, unlike the group boxes above, because CBlockSizesPage::OnInitDialog
// replaces their text with the bound card's ranges.
constexpr std::array<ControlTemplate, 2> kBlockGroups{{
    {WC_STATIC, kCoilGroup, u"Coils (8-2000 in multiples of 8)", 0, {10, 140, 330, 158}},
    {WC_STATIC, kRegisterGroup, u"Registers (1-125)", 0, {10, 162, 330, 180}},
}};
// One array serves both the wizard and the property form, so the page code finds the same control
// IDs in each.
constexpr auto kBlockControls = nx::modbus_pages::Join(
    nx::modbus_pages::kBlockSizeLabels, nx::modbus_pages::BlockSizeControls(kBlockSizeIds), kBlockGroups);
constexpr auto kImportControls = nx::modbus_pages::ImportControls(kImportPageIds);

// Each template ID that a page passes to its base needs a row here. Encoding has only a wizard
// row, since kSettingsProperty covers it.
constexpr DialogTemplate kTemplates[] = {
    {kAdapterWizard, u"New Channel - Adapter", kPageSize, kAdapterWizardControls},
    {kAdapterProperty, u"Adapter", kPageSize, kAdapterControls},
    {kDataAccessWizard, u"New Device - Data Access Settings", kPageSize, kAccessControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kBlockSizesWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kBlockSizesProperty, u"Block Sizes", kPageSize, kBlockControls},
    {kImportWizard, u"New Device - Variable Import Settings", kPageSize, kImportControls},
    {kImportProperty, u"Variable Import Settings", kPageSize, kImportControls},
    {kEncodingWizard, u"New Device - Data Encoding Settings", kPageSize, kEncodingControls},
};
// Constructed with the module's other statics, before a page is asked for. The table and its
// control arrays have static storage, so they last as long as this object.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::modbus_plus::pages
