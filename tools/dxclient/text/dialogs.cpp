// The templates of the client's dialogs.
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"

namespace {

using nx::ui::ControlTemplate;

// The styles for buttons include WS_TABSTOP, so each button can be reached with the Tab key.
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

// Rectangles are left, top, right, bottom: {10, 10, 42, 42} is the 32 by 32 place of the picture.
// No is the default button, so pressing Enter at once declines the question.
constexpr ControlTemplate kConfirmControls[] = {
    {WC_STATIC, 1034, u"", SS_BITMAP, {10, 10, 42, 42}},
    {WC_STATIC, 1035, u"", 0, {52, 10, 330, 60}},
    {WC_BUTTON, 1036, u"&Do not ask again", kCheck, {52, 68, 330, 86}},
    {WC_BUTTON, IDYES, u"&Yes", kPush, {170, 96, 245, 120}},
    {WC_BUTTON, IDNO, u"&No", kDefault, {255, 96, 330, 120}},
};

// The order of entries matters: a label's '&' key moves the focus to the next control that can
// take it, so each label stands directly before its field. Labels share the number 0xFFFF because
// they are not addressed singly.
constexpr ControlTemplate kMachineNameControls[] = {
    {WC_STATIC, 0xFFFF, u"&Name of the remote computer:", 0, {10, 10, 300, 26}},
    {WC_EDIT, 1026, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {10, 30, 300, 52}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {70, 64, 145, 88}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {150, 64, 225, 88}},
    {WC_BUTTON, 9, u"&Help", kPush, {230, 64, 300, 88}},
};

constexpr ControlTemplate kAboutControls[] = {
    {WC_STATIC, 1002, u"", 0, {10, 10, 42, 42}},  {WC_STATIC, 1001, u"", 0, {52, 10, 330, 28}},
    {WC_STATIC, 1004, u"", 0, {52, 32, 330, 50}}, {WC_STATIC, 1008, u"", 0, {52, 54, 330, 72}},
    {WC_STATIC, 1006, u"", 0, {52, 76, 330, 94}}, {WC_BUTTON, IDOK, u"OK", kDefault, {255, 104, 330, 128}},
};

// The edit has no ES_AUTOHSCROLL, so long lines wrap, and no ES_WANTRETURN, so Enter still reaches
// the OK button.
constexpr ControlTemplate kTechSupportControls[] = {
    {WC_STATIC, 1016, u"", 0, {10, 10, 42, 42}},
    {WC_EDIT, 1024, u"", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, {52, 10, 430, 260}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {355, 270, 430, 294}},
};

constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// CBS_DROPDOWN lets the user type a text that is not in the list; kDropList below allows only a
// choice from it.
constexpr DWORD kDropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// UDS_SETBUDDYINT makes the spin control write its position into its buddy edit. UDS_AUTOBUDDY is
// not set, so standing after the edit in the template does not pair the two.
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;

// A combo box's rectangle includes its opened list. That is why 1028 reaches down to 150 although
// the next label starts at 66, and why 1022 ends at 456 in a dialog 412 high.
constexpr ControlTemplate kConnectionControls[] = {
    {WC_STATIC, 0xFFFF, u"&Name:", 0, {10, 12, 110, 28}},
    {WC_EDIT, 1026, u"", kEdit, {115, 10, 460, 30}},
    {WC_STATIC, 0xFFFF, u"&Browse paths:", 0, {10, 38, 110, 54}},
    {WC_COMBOBOX, 1028, u"", kDropDown, {115, 36, 460, 150}},
    {WC_STATIC, 0xFFFF, u"Source", 0, {10, 66, 460, 82}},
    {WC_STATIC, 0xFFFF, u"&Server:", 0, {20, 90, 110, 106}},
    {WC_COMBOBOX, 1027, u"", kDropList, {115, 88, 460, 200}},
    {WC_STATIC, 0xFFFF, u"&Item name:", 0, {20, 116, 110, 132}},
    {WC_EDIT, 1003, u"", kEdit, {115, 114, 460, 134}},
    {WC_STATIC, 0xFFFF, u"Item &path:", 0, {20, 142, 110, 158}},
    {WC_EDIT, 1013, u"", kEdit, {115, 140, 460, 160}},
    {WC_STATIC, 0xFFFF, u"&Update rate (ms):", 0, {20, 168, 130, 184}},
    {WC_EDIT, 1005, u"", kEdit, {135, 166, 230, 186}},
    {UPDOWN_CLASS, 1029, u"", kSpin, {230, 166, 246, 186}},
    {WC_STATIC, 0xFFFF, u"&Deadband (%):", 0, {260, 168, 360, 184}},
    {WC_EDIT, 1009, u"", kEdit, {365, 166, 444, 186}},
    {UPDOWN_CLASS, 1030, u"", kSpin, {444, 166, 460, 186}},
    {WC_BUTTON, 1031, u"Source item &connected by default", kCheck, {20, 192, 460, 210}},
    {WC_STATIC, 0xFFFF, u"Target", 0, {10, 218, 460, 234}},
    {WC_STATIC, 0xFFFF, u"I&tem name:", 0, {20, 242, 110, 258}},
    {WC_EDIT, 1007, u"", kEdit, {115, 240, 460, 260}},
    {WC_STATIC, 0xFFFF, u"Item pat&h:", 0, {20, 268, 110, 284}},
    {WC_EDIT, 1017, u"", kEdit, {115, 266, 460, 286}},
    {WC_BUTTON, 1032, u"Target item connected by de&fault", kCheck, {20, 292, 460, 310}},
    {WC_BUTTON, 1018, u"Enable &substitute value:", kCheck, {10, 320, 190, 338}},
    {WC_EDIT, 1011, u"", kEdit, {195, 318, 330, 338}},
    {WC_COMBOBOX, 1019, u"", kDropList, {335, 318, 460, 430}},
    {WC_BUTTON, 1020, u"&Overridden by default:", kCheck, {10, 346, 190, 364}},
    {WC_EDIT, 1015, u"", kEdit, {195, 344, 330, 364}},
    {WC_COMBOBOX, 1022, u"", kDropList, {335, 344, 460, 456}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {225, 378, 300, 402}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {305, 378, 380, 402}},
    {WC_BUTTON, 9, u"&Help", kPush, {385, 378, 460, 402}},
};

constexpr ControlTemplate kBrowseServerControls[] = {
    {WC_TREEVIEW, 1023, u"", WS_BORDER | WS_TABSTOP, {10, 10, 330, 300}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {95, 310, 170, 334}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {175, 310, 250, 334}},
    {WC_BUTTON, 9, u"&Help", kPush, {255, 310, 330, 334}},
};

// Control numbers hold only within one dialog: 1028 is an edit here but a combo box in
// kConnectionControls.
constexpr ControlTemplate kSourceServerControls[] = {
    {WC_STATIC, 0xFFFF, u"&Name:", 0, {10, 12, 110, 28}},
    {WC_EDIT, 1026, u"", kEdit, {115, 10, 400, 30}},
    {WC_STATIC, 0xFFFF, u"Server &type:", 0, {10, 40, 110, 56}},
    {WC_COMBOBOX, 1021, u"", kDropDown, {115, 38, 400, 140}},
    {WC_STATIC, 0xFFFF, u"Server &URL:", 0, {10, 68, 110, 84}},
    {WC_EDIT, 1028, u"", kEdit, {115, 66, 370, 86}},
    {WC_BUTTON, 1037, u"...", kPush, {375, 66, 400, 86}},
    {WC_BUTTON, 1031, u"&Connected by default", kCheck, {115, 94, 400, 112}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {165, 122, 240, 146}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {245, 122, 320, 146}},
    {WC_BUTTON, 9, u"&Help", kPush, {325, 122, 400, 146}},
};

// The limits 250 and 30000 are words of the label here, so changing the range means changing this
// text too.
constexpr ControlTemplate kMonitorIntervalControls[] = {
    {WC_STATIC, 0xFFFF, u"&Repaint the status values every (ms, 250 to 30000):", 0, {10, 10, 300, 26}},
    {WC_EDIT, 1038, u"", kEdit, {10, 30, 120, 52}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {145, 64, 220, 88}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {225, 64, 300, 88}},
};

// Each size is the largest right and bottom edge among the controls plus a margin of 10: the
// connection dialog's last button ends at 460 and 402, which gives 470 by 412. Moving or adding a
// control at the edge means adjusting the size here by hand.
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {216, u"Monitor Update Interval", {310, 98}, kMonitorIntervalControls},
    {208, u"Source Server", {410, 156}, kSourceServerControls},
    {209, u"Browse for an OPC Server", {340, 344}, kBrowseServerControls},
    {206, u"DX Connection", {470, 412}, kConnectionControls},
    {201, u"About", {340, 138}, kAboutControls},
    {202, u"Technical Support", {440, 304}, kTechSupportControls},
    {211, u"", {340, 130}, kConfirmControls},
    {213, u"Add Remote Computer", {310, 98}, kMachineNameControls},
};
// Passes the templates on during static initialization; the control arrays they refer to are
// constexpr and exist by then.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
