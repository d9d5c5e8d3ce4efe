// The dialog templates of the 505 serial driver's page.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/ti505/cpser/pages/page_ids.h"

namespace nx::ti505::pages {
namespace {

using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;

constexpr ControlTemplate kAddressingControls[] = {
    {WC_STATIC, 0xFFFF, u"Bit Order for V, K and STW:", 0, {10, 10, 300, 28}},
    {WC_BUTTON, kBitMsb, u"Bit 0/1 Is &MSB", kFirstRadio, {20, 34, 300, 52}},
    {WC_BUTTON, kBitLsb, u"Bit 0/1 Is &LSB", BS_AUTORADIOBUTTON, {20, 58, 300, 76}},
    {WC_STATIC, 0xFFFF, u"Bit Addressing:", 0, {10, 92, 300, 110}},
    {WC_BUTTON, kZeroBased, u"&0-Based", kFirstRadio, {20, 116, 300, 134}},
    {WC_BUTTON, kOneBased, u"&1-Based", BS_AUTORADIOBUTTON, {20, 140, 300, 158}},
};

constexpr DialogTemplate kTemplates[] = {
    {kAddressingWizard, u"New Device - Addressing Options", kPageSize, kAddressingControls},
    {kAddressingProperty, u"Addressing Options", kPageSize, kAddressingControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::ti505::pages
