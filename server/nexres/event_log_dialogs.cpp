// The dialog template of the "Event Log" settings page.
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "server/runtime/event_log/event_log_settings_page.h"

namespace {

using nx::eventlog::CEventLogSettingsPage;
using nx::ui::ControlTemplate;

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

constexpr ControlTemplate kEventLogControls[] = {
    {WC_BUTTON, CEventLogSettingsPage::kCreateLogFileBox, u"&Create a log file", kCheck, {10, 10, 250, 26}},
    {WC_EDIT, CEventLogSettingsPage::kLogFilePathEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {10, 30, 280, 50}},
    {WC_BUTTON, CEventLogSettingsPage::kBrowseButton, u"...", BS_PUSHBUTTON | WS_TABSTOP, {285, 30, 310, 50}},
    {WC_STATIC, 0xFFFF, u"&Maximum events:", 0, {10, 62, 120, 78}},
    {WC_EDIT, CEventLogSettingsPage::kMaximumEventsEdit, u"", WS_TABSTOP, {125, 60, 185, 80}},
    {UPDOWN_CLASS,
     CEventLogSettingsPage::kMaximumEventsSpin,
     u"",
     UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,
     {185, 60, 201, 80}},
    {WC_STATIC, 0xFFFF, u"When &full:", 0, {10, 90, 120, 106}},
    {WC_COMBOBOX,
     CEventLogSettingsPage::kWhenFullList,
     u"",
     CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL,
     {125, 88, 310, 160}},
    {WC_BUTTON, CEventLogSettingsPage::kLogInformationBox, u"Show &information", kCheck, {10, 120, 250, 136}},
    {WC_BUTTON, CEventLogSettingsPage::kLogWarningsBox, u"Show &warnings", kCheck, {10, 140, 250, 156}},
    {WC_BUTTON, CEventLogSettingsPage::kLogErrorsBox, u"Show &errors", kCheck, {10, 160, 250, 176}},
};

constexpr nx::ui::DialogTemplate kTemplates[] = {
    {CEventLogSettingsPage::kTemplate, u"Event Log", {320, 190}, kEventLogControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
