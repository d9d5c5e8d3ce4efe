// The dialog templates of the Memobus Plus driver's pages.
#include <array>

#include "drivers/kit/pages/page_controls.h"
#include "drivers/modbus/common/mbplus/adapter_page.h"
#include "drivers/modbus/drv_memobus_plus/pages/page_ids.h"

namespace nx::memobus_plus::pages {
namespace {

using nx::kit::pages::kCheckBox;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// Only the wizard form carries the prompt text; both forms use the same list ID, so one page class
// can work with either.
constexpr auto kAdapterWizardControls = nx::mbplus::pages::AdapterWizardControls(
    u"Select the adapter number that your Memobus Plus card is using.", kAdapterList);
constexpr auto kAdapterControls = nx::mbplus::pages::AdapterControls(kAdapterList);
// Rectangles are left, top, right, bottom, so each box is 18 high. The wizard and the property
// template share this array, and a change here shows in both.
constexpr ControlTemplate kSettingsControls[] = {
    {WC_BUTTON, kZeroBased, u"&Use zero based addressing", kCheckBox, {10, 10, 330, 28}},
    {WC_BUTTON, kFirstWordLow, u"&First word low in 32 bit data types", kCheckBox, {10, 34, 330, 52}},
};
// The ranges in the last two labels are plain text and must be edited by hand if the block size
// limits change.
constexpr std::array<ControlTemplate, 4> kBlockLabels{{
    {WC_STATIC, 0xFFFF, u"Coi&ls:", 0, {10, 12, 150, 30}},
    {WC_STATIC, 0xFFFF, u"&Registers:", 0, {10, 42, 150, 60}},
    {WC_STATIC, 0xFFFF, u"Coils (8-800 in multiples of 8)", 0, {10, 80, 330, 98}},
    {WC_STATIC, 0xFFFF, u"Registers (1-120)", 0, {10, 102, 330, 120}},
}};
// Only control IDs are passed, so the rows follow the order of the pairs: coils must stay first to
// sit beside the upper label.
constexpr auto kBlockControls = nx::kit::pages::Join(
    kBlockLabels, nx::kit::pages::BlockSizeControls<2>({{{kCoilsEdit, kCoilsSpin}, {kRegistersEdit, kRegistersSpin}}}));

constexpr DialogTemplate kTemplates[] = {
    {kAdapterWizard, u"New Channel - Adapter", kPageSize, kAdapterWizardControls},
    {kAdapterProperty, u"Adapter", kPageSize, kAdapterControls},
    {kSettingsWizard, u"New Device - Settings", kPageSize, kSettingsControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kBlockSizesWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kBlockSizesProperty, u"Block Sizes", kPageSize, kBlockControls},
};
// Being at namespace scope, it hands the table over during static initialization, before a page
// can ask for its template.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::memobus_plus::pages
