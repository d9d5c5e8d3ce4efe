// The dialog templates of the TIWAY driver's pages.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/ti505/hiunet/pages/page_ids.h"

namespace nx::ti505::tiway_pages {
namespace {

using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;

constexpr ControlTemplate kDeviceWizardControls[] = {
    {WC_STATIC, 0xFFFF, u"Select the desired bit order for V, K, WX, WY, and SS address types.", 0, {10, 10, 320, 28}},
    {WC_STATIC, 0xFFFF, u"Bit Order for V, K, WX, WY, SS", 0, {10, 40, 320, 58}},
    {WC_BUTTON, kBitOneIsMsb, u"Bit 1 Is &MSB", kFirstRadio, {20, 64, 300, 82}},
    {WC_BUTTON, kBitOneIsLsb, u"Bit 1 Is &LSB", BS_AUTORADIOBUTTON, {20, 88, 300, 106}},
};
constexpr ControlTemplate kDevicePropertyControls[] = {
    {WC_STATIC, 0xFFFF, u"Bit Order for V, K, WX, WY, SS", 0, {10, 10, 320, 28}},
    {WC_BUTTON, kBitOneIsMsb, u"Bit 1 Is &MSB", kFirstRadio, {20, 34, 300, 52}},
    {WC_BUTTON, kBitOneIsLsb, u"Bit 1 Is &LSB", BS_AUTORADIOBUTTON, {20, 58, 300, 76}},
};

constexpr DialogTemplate kTemplates[] = {
    {kDeviceWizard, u"New Device - Addressing Options", kPageSize, kDeviceWizardControls},
    {kDeviceProperty, u"Addressing Options", kPageSize, kDevicePropertyControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::ti505::tiway_pages
