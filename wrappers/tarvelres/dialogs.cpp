// The templates of the OPC test client's dialogs.
#include "common/contract/tarvelres_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"

namespace {

using namespace nx::tarvelres;
using nx::ui::ControlTemplate;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr UINT kLabel = 0xFFFF;

constexpr ControlTemplate kServerControls[] = {
    {WC_STATIC, kLabel, u"&ProgID of the OPC server:", 0, {10, 10, 360, 26}},
    {WC_EDIT, kControlProgId, u"", kEdit, {10, 30, 360, 52}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {205, 64, 280, 88}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {285, 64, 360, 88}},
};

constexpr ControlTemplate kGroupControls[] = {
    {WC_STATIC, kLabel, u"&Name:", 0, {10, 12, 130, 28}},
    {WC_EDIT, kControlGroupName, u"", kEdit, {135, 10, 360, 30}},
    {WC_STATIC, kLabel, u"&Update rate (ms):", 0, {10, 40, 130, 56}},
    {WC_EDIT, kControlUpdateRate, u"", kEdit, {135, 38, 240, 58}},
    {WC_STATIC, kLabel, u"&Deadband (%):", 0, {10, 68, 130, 84}},
    {WC_EDIT, kControlDeadband, u"", kEdit, {135, 66, 240, 86}},
    {WC_BUTTON, kControlActive, u"&Active", kCheck, {135, 94, 360, 112}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {205, 122, 280, 146}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {285, 122, 360, 146}},
};

constexpr ControlTemplate kItemControls[] = {
    {WC_STATIC, kLabel, u"&Item ID:", 0, {10, 12, 80, 28}},
    {WC_EDIT, kControlItemId, u"", kEdit, {85, 10, 420, 30}},
    {WC_BUTTON, kControlItemActive, u"&Active", kCheck, {85, 36, 420, 54}},
    {WC_STATIC, kLabel, u"&Browse the server's items:", 0, {10, 62, 420, 78}},
    {WC_TREEVIEW, kControlBrowseTree, u"", WS_BORDER | WS_TABSTOP, {10, 82, 420, 300}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {265, 310, 340, 334}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {345, 310, 420, 334}},
};

constexpr ControlTemplate kWriteControls[] = {
    {WC_STATIC, kLabel, u"Item:", 0, {10, 12, 80, 28}},
    {WC_STATIC, kControlWriteItem, u"", 0, {85, 12, 360, 28}},
    {WC_STATIC, kLabel, u"Data type:", 0, {10, 36, 80, 52}},
    {WC_STATIC, kControlWriteType, u"", 0, {85, 36, 360, 52}},
    {WC_STATIC, kLabel, u"&Value:", 0, {10, 62, 80, 78}},
    {WC_EDIT, kControlWriteValue, u"", kEdit, {85, 60, 360, 80}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {205, 92, 280, 116}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {285, 92, 360, 116}},
};

constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kDialogServer, u"New Server Connection", {370, 98}, kServerControls},
    {kDialogGroup, u"New Group", {370, 156}, kGroupControls},
    {kDialogItem, u"New Item", {430, 344}, kItemControls},
    {kDialogWrite, u"Write Value", {370, 126}, kWriteControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
