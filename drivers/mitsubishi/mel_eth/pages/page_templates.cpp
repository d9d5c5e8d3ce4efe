// The dialog templates of the MELSEC Ethernet driver's pages.
#include <array>

#include "drivers/kit/pages/page_controls.h"
#include "drivers/mitsubishi/mel_eth/pages/page_ids.h"

namespace nx::mitsubishi::mel_eth::pages {
namespace {

using nx::kit::pages::EditWithSpin;
using nx::kit::pages::Join;
using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr WORD kLabel = 0xFFFF;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;

constexpr ControlTemplate kWordOrderControls[] = {
    {WC_BUTTON, kFirstWordLow, u"&First word low", kCheckBox, {10, 10, 230, 30}},
};
constexpr ControlTemplate kCommunicationsControls[] = {
    {WC_STATIC, kLabel, u"&IP Protocol:", 0, {10, 12, 150, 30}},
    {WC_COMBOBOX, kProtocol, u"", kList, {160, 10, 260, 200}},
    {WC_STATIC, kLabel, u"&Port Number:", 0, {10, 42, 150, 60}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 40, 230, 62}},
    {WC_STATIC, kLabel, u"&Request Size:", 0, {10, 72, 150, 90}},
    {WC_COMBOBOX, kRequestSize, u"", kList, {160, 70, 230, 200}},
};
// Each label stands before its control, which its mnemonic reaches.
constexpr std::array<ControlTemplate, 3> kMethodAndIntervalLabel{
    ControlTemplate{WC_STATIC, kLabel, u"Synchronization &Method:", 0, {10, 12, 150, 30}},
    ControlTemplate{WC_COMBOBOX, kSyncMethod, u"", kList, {160, 10, 260, 200}},
    ControlTemplate{WC_STATIC, kLabel, u"Synchronization &Interval:", 0, {10, 42, 150, 60}},
};
constexpr std::array<ControlTemplate, 2> kTime{
    ControlTemplate{WC_STATIC, kLabel, u"&Absolute Sync Time:", 0, {10, 72, 150, 90}},
    ControlTemplate{DATETIMEPICK_CLASS, kSyncTime, u"", WS_TABSTOP | WS_BORDER, {160, 70, 260, 92}},
};
constexpr auto kTimeSyncControls = Join(kMethodAndIntervalLabel, EditWithSpin(kInterval, kIntervalSpin, 40), kTime);

constexpr DialogTemplate kTemplates[] = {
    {kWordOrderWizard, u"New Device - First Word Low", kPageSize, kWordOrderControls},
    {kWordOrderProperty, u"32 Bit Data", kPageSize, kWordOrderControls},
    {kCommunicationsWizard, u"New Device - Communications Parameters", kPageSize, kCommunicationsControls},
    {kCommunicationsProperty, u"Communications Parameters", kPageSize, kCommunicationsControls},
    {kTimeSyncWizard, u"New Device - Time and Date Synchronization", kPageSize, kTimeSyncControls},
    {kTimeSyncProperty, u"Time and Date Synchronization", kPageSize, kTimeSyncControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::mitsubishi::mel_eth::pages
