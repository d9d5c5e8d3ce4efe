// The dialog templates of the settings pages and their dialogs.
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "server/dde/dde_settings_page.h"
#include "server/runtime/settings/general_settings_page.h"
#include "server/runtime/settings/ua_settings_page.h"
#include "server/runtime/settings/view_settings_page.h"

namespace {

using nx::dde::CDdeSettingsPage;
using nx::settings::CGeneralSettingsPage;
using nx::settings::CUaEndpointDialog;
using nx::settings::CUaSecurityDialog;
using nx::settings::CUaSettingsPage;
using nx::settings::CViewSettingsPage;
using nx::ui::ControlTemplate;

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

constexpr ControlTemplate kGeneralControls[] = {
    {WC_BUTTON, CGeneralSettingsPage::kConfirmDeleteBox, u"Confirm &deletions", kCheck, {10, 10, 250, 26}},
    {WC_BUTTON,
     CGeneralSettingsPage::kConfirmDisconnectBox,
     u"Confirm stopping with clients &connected",
     kCheck,
     {10, 30, 250, 46}},
    {WC_BUTTON, CGeneralSettingsPage::kPromptSaveBox, u"&Prompt to save changes", kCheck, {10, 50, 250, 66}},
    {WC_COMBOBOX, CGeneralSettingsPage::kExitOptionsList, u"", kDropList, {30, 70, 300, 170}},
    {WC_STATIC, 0xFFFF, u"&Time-out (s):", 0, {30, 96, 120, 112}},
    {WC_EDIT, CGeneralSettingsPage::kExitTimeoutEdit, u"", WS_TABSTOP | ES_NUMBER, {125, 94, 165, 114}},
    {UPDOWN_CLASS,
     CGeneralSettingsPage::kExitTimeoutSpin,
     u"",
     UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,
     {165, 94, 181, 114}},
    {WC_BUTTON, CGeneralSettingsPage::kBackupBox, u"&Back up the project when saving", kCheck, {10, 122, 250, 138}},
    {WC_STATIC, 0xFFFF, u"&Recent projects:", 0, {10, 148, 120, 164}},
    {WC_COMBOBOX, CGeneralSettingsPage::kMruCountList, u"", kDropList, {125, 146, 185, 300}},
    {WC_STATIC, 0xFFFF, u"CSV &delimiter:", 0, {10, 174, 120, 190}},
    {WC_COMBOBOX, CGeneralSettingsPage::kCsvDelimiterCombo, u"", CBS_DROPDOWN | WS_TABSTOP, {125, 172, 185, 240}},
    {WC_STATIC, 0xFFFF, u"De&fault project:", 0, {10, 200, 120, 216}},
    {WC_EDIT, CGeneralSettingsPage::kDefaultProjectEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {10, 218, 280, 238}},
    {WC_BUTTON, CGeneralSettingsPage::kBrowseButton, u"...", kPush, {285, 218, 310, 238}},
};

constexpr ControlTemplate kViewControls[] = {
    {WC_BUTTON,
     CViewSettingsPage::kHideOnClientStartBox,
     u"Hide the main window when started by a &client",
     kCheck,
     {10, 10, 300, 26}},
    {WC_BUTTON,
     CViewSettingsPage::kHideOnMinimizeBox,
     u"Hide the main window when &minimized",
     kCheck,
     {10, 30, 300, 46}},
};

constexpr DWORD kNumberEdit = WS_TABSTOP | ES_NUMBER;
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS;

constexpr ControlTemplate kDdeControls[] = {
    {WC_BUTTON, CDdeSettingsPage::kEnabledBox, u"&Enable the DDE service", kCheck, {10, 10, 300, 26}},
    {WC_STATIC, 0xFFFF, u"&Service name:", 0, {30, 34, 150, 50}},
    {WC_EDIT, CDdeSettingsPage::kServiceNameEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {155, 32, 300, 52}},
    {WC_BUTTON, CDdeSettingsPage::kNetDdeBox, u"Share the topics through &Network DDE", kCheck, {30, 60, 300, 76}},
    {WC_BUTTON, CDdeSettingsPage::kPackedBox, u"&Advanced DDE (PackedDDE)", kCheck, {30, 80, 300, 96}},
    {WC_BUTTON, CDdeSettingsPage::kTextBox, u"&CF_TEXT", kCheck, {30, 100, 300, 116}},
    {WC_BUTTON, CDdeSettingsPage::kXlTableBox, u"&XlTable", kCheck, {30, 120, 300, 136}},
    {WC_STATIC, 0xFFFF, u"Client &update (ms):", 0, {30, 146, 150, 162}},
    {WC_EDIT, CDdeSettingsPage::kClientUpdateEdit, u"", kNumberEdit, {155, 144, 215, 164}},
    {UPDOWN_CLASS, CDdeSettingsPage::kClientUpdateSpin, u"", kSpin, {215, 144, 231, 164}},
    {WC_STATIC, 0xFFFF, u"&Request time-out (s):", 0, {30, 172, 150, 188}},
    {WC_EDIT, CDdeSettingsPage::kRequestTimeoutEdit, u"", kNumberEdit, {155, 170, 195, 190}},
    {UPDOWN_CLASS, CDdeSettingsPage::kRequestTimeoutSpin, u"", kSpin, {195, 170, 211, 190}},
};

constexpr ControlTemplate kUaControls[] = {
    {WC_LISTVIEW, CUaSettingsPage::kEndpointList, u"", kList, {10, 10, 230, 110}},
    {WC_BUTTON, CUaSettingsPage::kAddEndpoint, u"&Add...", kPush, {240, 10, 310, 30}},
    {WC_BUTTON, CUaSettingsPage::kEditEndpoint, u"&Edit...", kPush, {240, 35, 310, 55}},
    {WC_BUTTON, CUaSettingsPage::kRemoveEndpoint, u"&Remove", kPush, {240, 60, 310, 80}},
    {WC_LISTVIEW, CUaSettingsPage::kSecurityList, u"", kList, {10, 120, 230, 220}},
    {WC_BUTTON, CUaSettingsPage::kAddSecurity, u"A&dd...", kPush, {240, 120, 310, 140}},
    {WC_BUTTON, CUaSettingsPage::kEditSecurity, u"Ed&it...", kPush, {240, 145, 310, 165}},
    {WC_BUTTON, CUaSettingsPage::kRemoveSecurity, u"Re&move", kPush, {240, 170, 310, 190}},
    {WC_STATIC, 0xFFFF, u"Security None and anonymous access: loopback only.", 0, {10, 228, 310, 244}},
};

constexpr ControlTemplate kUaEndpointControls[] = {
    {WC_STATIC, 0xFFFF, u"&URL:", 0, {10, 12, 50, 28}},
    {WC_EDIT, CUaEndpointDialog::kUrlEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {55, 10, 300, 30}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {150, 45, 220, 65}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {230, 45, 300, 65}},
};

constexpr ControlTemplate kUaSecurityControls[] = {
    {WC_STATIC, 0xFFFF, u"Security &policy:", 0, {10, 12, 110, 28}},
    {WC_COMBOBOX, CUaSecurityDialog::kPolicyCombo, u"", kDropList, {115, 10, 300, 110}},
    {WC_STATIC, 0xFFFF, u"Security &mode:", 0, {10, 42, 110, 58}},
    {WC_COMBOBOX, CUaSecurityDialog::kModeCombo, u"", kDropList, {115, 40, 300, 140}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {150, 75, 220, 95}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {230, 75, 300, 95}},
};

constexpr nx::ui::DialogTemplate kTemplates[] = {
    {CGeneralSettingsPage::kTemplate, u"General", {320, 250}, kGeneralControls},
    {CViewSettingsPage::kTemplate, u"View", {320, 80}, kViewControls},
    {CDdeSettingsPage::kTemplate, u"DDE", {320, 200}, kDdeControls},
    {CUaSettingsPage::kTemplate, u"OPC UA", {320, 250}, kUaControls},
    {CUaEndpointDialog::kTemplate, u"Endpoint", {310, 75}, kUaEndpointControls},
    {CUaSecurityDialog::kTemplate, u"Security", {310, 105}, kUaSecurityControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
