// The dialog templates of the configuration window's small dialogs: log-in, string-list
// chooser, service stop progress, technical support and versions.
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "server/ui/dialogs/dialog_ids.h"

namespace {

using namespace nx::configui;
using nx::ui::ControlTemplate;

// Lays out the configuration window's small dialogs as control arrays, joins them with numbers,
// captions and sizes in kTemplates, and registers that table. Texts left empty here belong to
// controls or captions that can be filled at run time.
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// The button that Enter presses; the progress dialog has none.
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
// One selected row that stays marked when the focus moves to the other list.
constexpr DWORD kList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

// ES_PASSWORD shows a mask character for each one typed. Both labels must stay right before their
// fields for the access keys to work.
constexpr ControlTemplate kLoginControls[] = {
    {WC_STATIC, 0xFFFF, u"&User name:", 0, {10, 12, 90, 28}},
    {WC_EDIT, kLoginNameEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {95, 10, 290, 30}},
    {WC_STATIC, 0xFFFF, u"&Password:", 0, {10, 42, 90, 58}},
    {WC_EDIT, kLoginPasswordEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, {95, 40, 290, 60}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {140, 74, 210, 96}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {220, 74, 290, 96}},
};

// Without LBS_SORT the entries keep the order in which they are added.
constexpr ControlTemplate kStringListControls[] = {
    {WC_LISTBOX, kStringList, u"", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, {10, 10, 250, 170}},
    {WC_STATIC, kStringListExtra, u"Choose one entry.", 0, {10, 176, 250, 192}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {100, 200, 170, 222}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {180, 200, 250, 222}},
};

// There is no button to press, so the dialog's end has to come from the code that shows it.
constexpr ControlTemplate kServiceProgressControls[] = {
    {WC_STATIC, 0xFFFF, u"Stopping the server's service...", 0, {10, 10, 250, 30}},
};

// ES_READONLY blocks typing but still lets the user select and copy the text.
constexpr ControlTemplate kTechSupportControls[] = {
    {WC_STATIC, kTechSupportIcon, u"", 0, {10, 10, 42, 42}},
    {WC_EDIT,
     kTechSupportText,
     u"",
     ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
     {55, 10, 430, 260}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {360, 270, 430, 292}},
};

// Both lists get their columns at run time, as a template cannot hold them.
constexpr ControlTemplate kVersionControls[] = {
    {WC_STATIC, 0xFFFF, u"&Drivers:", 0, {10, 10, 200, 26}},
    {WC_LISTVIEW, kVersionDrivers, u"", kList, {10, 30, 400, 180}},
    {WC_STATIC, 0xFFFF, u"&Plug-ins:", 0, {10, 190, 200, 206}},
    {WC_LISTVIEW, kVersionPlugins, u"", kList, {10, 210, 400, 330}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {330, 340, 400, 362}},
};

// The string-list chooser has an empty caption because it is a general dialog; its other texts
// name no subject either.
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kLoginDialog, u"Log In", {300, 106}, kLoginControls},
    {kStringListDialog, u"", {260, 232}, kStringListControls},
    {kServiceProgressDialog, u"Stopping Service", {260, 40}, kServiceProgressControls},
    {kTechSupportDialog, u"Technical Support", {440, 302}, kTechSupportControls},
    {kVersionDialog, u"Versions", {410, 372}, kVersionControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
