// The dialog templates of the channel and device pages and of the password dialogs.
#include <array>

#include "drivers/kit/pages/page_controls.h"
#include "drivers/usercfg/txndrv/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace nx::txndrv::pages {
namespace {

using nx::kit::pages::EditWithSpin;
using nx::kit::pages::Join;
using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// The static-control ID of Win32 (IDC_STATIC, -1) as a WORD. Labels share it, so code cannot look
// up one particular label by ID.
constexpr WORD kLabel = 0xFFFF;
// WS_TABSTOP keeps the button reachable with the Tab key; plain push buttons use this style, while
// OK takes BS_DEFPUSHBUTTON instead.
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// ES_PASSWORD masks the typed characters, and ES_AUTOHSCROLL lets text run on past the visible
// width of the edit.
constexpr DWORD kPasswordEdit = ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;

// Labels carry no tab stop. A mnemonic in the text, such as "&Confirm", moves the focus to the
// next control that can take it, so a label has to stand directly before its edit in the array.
constexpr ControlTemplate Label(const WCHAR* text, RECT rect) { return {WC_STATIC, kLabel, text, 0, rect}; }

// Channel page "Mode".
constexpr auto kModeControls =
    Join(std::array{Label(u"If devices connected to this channel will be sending unsolicited data, check the box "
                          u"below and specify unsolicited mode parameters.",
                          {10, 10, 330, 50}),
                    ControlTemplate{WC_BUTTON, kUnsolicitedCheck, u"&Unsolicited mode", kCheckBox, {10, 60, 250, 78}},
                    Label(u"Receive timeout (ms):", {10, 90, 150, 108})},
         EditWithSpin(kReceiveTimeoutEdit, kReceiveTimeoutSpin, 88),
         std::array{Label(u"Dead time (ms):", {10, 120, 150, 138})}, EditWithSpin(kDeadTimeEdit, kDeadTimeSpin, 118),
         std::array{
             Label(u"Key length:", {10, 150, 150, 168}),
             ControlTemplate{WC_EDIT, kKeyLengthEdit, u"", kNumberEdit, {160, 148, 230, 170}},
             ControlTemplate{
                 WC_BUTTON, kLogTimeoutsCheck, u"&Log unsolicited message timeouts", kCheckBox, {10, 184, 330, 202}}});

// Device page "Transaction Editor".
constexpr std::array kEditorButtons{
    ControlTemplate{WC_BUTTON, kLaunchButton, u"&Launch Transaction Editor", kButton, {10, 110, 210, 134}},
    ControlTemplate{WC_BUTTON, kLogInButton, u"Log &In", kButton, {10, 150, 100, 174}},
    ControlTemplate{WC_BUTTON, kLogOutButton, u"Log &Out", kButton, {110, 150, 200, 174}},
    ControlTemplate{WC_BUTTON, kChangePasswordButton, u"&Change Password", kButton, {10, 186, 150, 210}},
    ControlTemplate{WC_BUTTON, kAddPasswordButton, u"&Add Password", kButton, {160, 186, 300, 210}}};
// The sheet puts the explanation above the buttons; the wizard template uses kEditorButtons alone.
// Both therefore share button IDs and positions, and the label has to end above 110, where the
// Launch button starts.
constexpr auto kEditorSheetControls =
    Join(std::array{Label(u"You must define all tags with the Transaction Editor. Configuration data for this device "
                          u"may be password protected if desired.\n\nYou may launch the editor or add a password now "
                          u"or at a later time from device properties.",
                          {10, 10, 330, 100})},
         kEditorButtons);

// Device page "Unsolicited Message Wait Time".
constexpr auto WaitTimeControls(const WCHAR* explanation) {
  // Only the explanation differs between sheet and wizard, so it is the parameter and the edit,
  // spin and "ms" label stay the same in both.
  return Join(std::array{Label(explanation, {10, 10, 330, 70}), Label(u"&Wait Time:", {10, 90, 150, 108})},
              EditWithSpin(kWaitTimeEdit, kWaitTimeSpin, 88), std::array{Label(u"ms", {252, 90, 290, 108})});
}
constexpr auto kWaitTimeSheetControls = WaitTimeControls(
    u"Determine the amount of time (ms) the device should wait for unsolicited message before "
    u"setting the _UnsolicitedPcktRcvdOnTime system tag.");
// The same sentence as in the sheet, with fixed line breaks; a change of wording has to be made in
// both.
constexpr auto kWaitTimeWizardControls = WaitTimeControls(
    u"Determine the amount of time (ms) the device should wait for unsolicited\nmessage before "
    u"setting the\n_UnsolicitedPcktRcvdOnTime system tag.");

// The password dialogs: labelled password edits, then OK, Cancel and Help.
constexpr ControlTemplate PasswordRow(UINT edit, LONG top) {
  // Rows are 22 high and 32 apart (tops 10, 42, 74). The label beside a row starts 2 lower than
  // its edit, as in 12 beside 10.
  return {WC_EDIT, edit, u"", kPasswordEdit, {150, top, 300, top + 22}};
}
// OK is the default button, so Enter presses it. The help ID is a parameter because each dialog
// handles its own Help button.
constexpr std::array<ControlTemplate, 3> DialogButtons(UINT help, LONG top) {
  return {ControlTemplate{WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {20, top, 100, top + 24}},
          ControlTemplate{WC_BUTTON, IDCANCEL, u"Cancel", kButton, {110, top, 190, top + 24}},
          ControlTemplate{WC_BUTTON, help, u"Help", kButton, {200, top, 280, top + 24}}};
}
// The buttons start 38 below the last row's top: 42 + 38 = 80 here, 74 + 38 = 112 with three rows
// and 10 + 38 = 48 with one.
constexpr auto kAddPasswordControls =
    Join(std::array{Label(u"&Password:", {10, 12, 140, 30}), PasswordRow(kNewPasswordEdit, 10),
                    Label(u"&Confirm:", {10, 44, 140, 62}), PasswordRow(kConfirmPasswordEdit, 42)},
         DialogButtons(kAddPasswordHelp, 80));
constexpr auto kChangePasswordControls =
    Join(std::array{Label(u"Current &password:", {10, 12, 140, 30}), PasswordRow(kCurrentPasswordEdit, 10),
                    Label(u"&New password:", {10, 44, 140, 62}), PasswordRow(kChangedPasswordEdit, 42),
                    Label(u"&Confirm new:", {10, 76, 140, 94}), PasswordRow(kConfirmChangedEdit, 74)},
         DialogButtons(kChangePasswordHelp, 112));
constexpr auto kLogInControls =
    Join(std::array{Label(u"&Password:", {10, 12, 140, 30}), PasswordRow(kLogInPasswordEdit, 10)},
         DialogButtons(kLogInHelp, 48));

// Each dialog's height is the top of its buttons plus their 24 and a margin of 10, as in 80 + 24 +
// 10 = 114 for Add Password. A further row means adding 32 to both the button top and the height.
// The two "Mode" entries share one control list under two IDs.
constexpr DialogTemplate kTemplates[] = {
    {kModeSheet, u"Mode", kPageSize, kModeControls},
    {kModeWizard, u"Mode", kPageSize, kModeControls},
    {kEditorSheet, u"Transaction Editor", kPageSize, kEditorSheetControls},
    {kEditorWizard, u"Transaction Editor", kPageSize, kEditorButtons},
    {kWaitTimeSheet, u"Unsolicited Message Wait Time", kPageSize, kWaitTimeSheetControls},
    {kWaitTimeWizard, u"Unsolicited Message Wait Time", kPageSize, kWaitTimeWizardControls},
    {kAddPasswordDialog, u"Add Password", {310, 114}, kAddPasswordControls},
    {kChangePasswordDialog, u"Change Password", {310, 146}, kChangePasswordControls},
    {kLogInDialog, u"Log In", {310, 82}, kLogInControls},
};
// Nothing refers to this object by name: constructing it during static initialization is what
// passes the table on, so it must stay although it looks unused.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::txndrv::pages
