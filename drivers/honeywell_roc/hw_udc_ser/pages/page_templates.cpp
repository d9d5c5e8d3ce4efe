// The dialog templates of the driver's device pages.
#include <array>

#include "drivers/honeywell_roc/hw_udc_ser/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"

namespace nx::udc_ser::pages {
namespace {

using kit::pages::kCheckBox;
using kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr ControlTemplate kSettingsControls[] = {
    {WC_BUTTON, kZeroBased, u"&Use zero based addressing", kCheckBox, {10, 10, 330, 28}},
    {WC_BUTTON, kFirstWordLow, u"&First word low in 32 bit data types", kCheckBox, {10, 34, 330, 52}},
};
constexpr std::array<ControlTemplate, 6> kBlockLabels{{
    {WC_STATIC, 0xFFFF, u"&Output coils:", 0, {10, 12, 150, 30}},
    {WC_STATIC, 0xFFFF, u"&Input coils:", 0, {10, 42, 150, 60}},
    {WC_STATIC, 0xFFFF, u"In&ternal registers:", 0, {10, 72, 150, 90}},
    {WC_STATIC, 0xFFFF, u"&Holding registers:", 0, {10, 102, 150, 120}},
    {WC_STATIC, 0xFFFF, u"Coils (8-800 in multiples of 8)", 0, {10, 140, 330, 158}},
    {WC_STATIC, 0xFFFF, u"Registers (1-125)", 0, {10, 162, 330, 180}},
}};
constexpr auto kBlockControls = kit::pages::Join(
    kBlockLabels, kit::pages::BlockSizeControls<4>({{{kOutputCoilsEdit, kOutputCoilsSpin},
                                                     {kInputCoilsEdit, kInputCoilsSpin},
                                                     {kInternalRegistersEdit, kInternalRegistersSpin},
                                                     {kHoldingRegistersEdit, kHoldingRegistersSpin}}}));

constexpr DialogTemplate kTemplates[] = {
    {kSettingsWizard, u"New Device - Settings", kPageSize, kSettingsControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kBlockSizesWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kBlockSizesProperty, u"Block Sizes", kPageSize, kBlockControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::udc_ser::pages
