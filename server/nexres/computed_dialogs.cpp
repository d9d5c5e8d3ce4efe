// The dialog templates and texts of the alias list and alias properties dialogs.
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "server/computed/ui/computed_ui_ids.h"

namespace {

using namespace nx::computed::views;
using nx::ui::ControlTemplate;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;

constexpr ControlTemplate kAliasListControls[] = {
    {WC_BUTTON, kAliasNew, u"New...", kPush, {10, 10, 80, 32}},
    {WC_BUTTON, kAliasEdit, u"Edit...", kPush, {85, 10, 155, 32}},
    {WC_BUTTON, kAliasDelete, u"Delete", kPush, {160, 10, 230, 32}},
    {WC_BUTTON, kAliasImport, u"Import...", kPush, {250, 10, 320, 32}},
    {WC_BUTTON, kAliasExport, u"Export...", kPush, {325, 10, 395, 32}},
    {WC_LISTVIEW,
     kAliasList,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {10, 40, 470, 300}},
    {WC_BUTTON, kAliasShowInternal, u"&Show internal aliases", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 310, 250, 330}},
    {WC_BUTTON, IDCANCEL, u"Close", kDefault, {320, 310, 390, 332}},
    {WC_BUTTON, 9, u"Help", kPush, {400, 310, 470, 332}},
};

constexpr ControlTemplate kAliasControls[] = {
    {WC_STATIC, 0xFFFF, u"&Alias name:", 0, {10, 12, 100, 28}},
    {WC_EDIT, kAliasName, u"", WS_TABSTOP | ES_AUTOHSCROLL, {105, 10, 380, 30}},
    {WC_STATIC, 0xFFFF, u"&Map to:", 0, {10, 40, 100, 56}},
    {WC_TREEVIEW,
     kAliasTargets,
     u"",
     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {10, 60, 380, 260}},
    {WC_STATIC, kAliasMappedTo, u"", 0, {10, 266, 380, 282}},
    {WC_STATIC, 0xFFFF, u"&Scan rate override (ms):", 0, {10, 292, 200, 308}},
    {WC_EDIT, kAliasScanRate, u"", WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, {205, 290, 300, 310}},
    {UPDOWN_CLASS,
     kAliasScanRateSpin,
     u"",
     UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
     {300, 290, 316, 310}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {150, 322, 220, 344}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {230, 322, 300, 344}},
    {WC_BUTTON, 9, u"Help", kPush, {310, 322, 380, 344}},
};

constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kAliasListDialog, u"Alias List", {480, 342}, kAliasListControls},
    {kAliasDialog, u"Alias Properties", {390, 354}, kAliasControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

constexpr nx::resources::StringEntry kStrings[] = {
    {2836, u"The alias name '%s' is already in use."},
    {5155, u"Delete the selected alias?"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
