// The dialog templates of the 505 Ethernet driver's device pages.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/ti505/cpnet/pages/page_ids.h"

namespace nx::ti505::pages {
namespace {

using nx::kit::pages::Join;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr WORD kLabel = 0xFFFF;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

constexpr ControlTemplate kCommunicationsControls[] = {
    {WC_STATIC, kLabel, u"&Port Number:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 10, 230, 32}},
    {WC_STATIC, kLabel, u"&IP Protocol:", 0, {10, 42, 150, 60}},
    {WC_COMBOBOX, kTransport, u"", kList, {160, 40, 260, 110}},
    {WC_STATIC, kLabel, u"&Request Size:", 0, {10, 72, 150, 90}},
    {WC_COMBOBOX, kRequestSize, u"", kList, {160, 70, 230, 200}},
    {WC_STATIC, kLabel, u"Bytes", 0, {236, 72, 330, 90}},
};
constexpr ControlTemplate kProtocolControls[] = {
    {WC_STATIC, kLabel, u"505 &Protocol:", 0, {10, 102, 150, 120}},
    {WC_COMBOBOX, kCampForm, u"", kList, {160, 100, 330, 200}},
    {WC_BUTTON, kTi565, u"TI&565", kCheck, {160, 130, 330, 148}},
};
constexpr auto kCommunicationsPropertyControls =
    Join(std::to_array(kCommunicationsControls), std::to_array(kProtocolControls));

constexpr ControlTemplate kAddressingControls[] = {
    {WC_STATIC, kLabel, u"Bit Order for V, K, WX, WY:", 0, {10, 10, 300, 28}},
    {WC_BUTTON, kWordBitMsb, u"Bit 1 Is &MSB", kFirstRadio, {20, 30, 160, 48}},
    {WC_BUTTON, kWordBitLsb, u"Bit 1 Is &LSB", BS_AUTORADIOBUTTON, {170, 30, 330, 48}},
    {WC_STATIC, kLabel, u"Bit Order for Loops/Alarms:", 0, {10, 60, 300, 78}},
    {WC_BUTTON, kLoopAlarmBitMsb, u"Bit 1 Is M&SB", kFirstRadio, {20, 80, 160, 98}},
    {WC_BUTTON, kLoopAlarmBitLsb, u"Bit 1 Is L&SB", BS_AUTORADIOBUTTON, {170, 80, 330, 98}},
    {WC_STATIC, kLabel, u"Bit Addressing Base:", 0, {10, 110, 300, 128}},
    {WC_BUTTON, kZeroBased, u"&0-Based", kFirstRadio, {20, 130, 160, 148}},
    {WC_BUTTON, kOneBased, u"&1-Based", BS_AUTORADIOBUTTON, {170, 130, 330, 148}},
};

constexpr DialogTemplate kTemplates[] = {
    {kCommunicationsWizard, u"New Device - Communications", kPageSize, kCommunicationsControls},
    {kCommunicationsProperty, u"Communications", kPageSize, kCommunicationsPropertyControls},
    {kAddressingWizard, u"New Device - Addressing Options", kPageSize, kAddressingControls},
    {kAddressingProperty, u"Addressing Options", kPageSize, kAddressingControls},
    {kProtocolWizard, u"New Device - 505 Protocol", kPageSize, kProtocolControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::ti505::pages
