// The templates of the client's dialogs.
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace {

using nx::ui::ControlTemplate;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

constexpr ControlTemplate kConfirmControls[] = {
    {WC_STATIC, 1034, u"", 0, {10, 10, 42, 42}},
    {WC_STATIC, 1035, u"", 0, {52, 10, 330, 60}},
    {WC_BUTTON, 1036, u"&Do not ask again", kCheck, {52, 68, 330, 86}},
    {WC_BUTTON, IDYES, u"&Yes", kPush, {170, 96, 245, 120}},
    {WC_BUTTON, IDNO, u"&No", kDefault, {255, 96, 330, 120}},
};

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

constexpr ControlTemplate kTechSupportControls[] = {
    {WC_STATIC, 1016, u"", 0, {10, 10, 42, 42}},
    {WC_EDIT, 1024, u"", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, {52, 10, 430, 260}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {355, 270, 430, 294}},
};

constexpr nx::ui::DialogTemplate kTemplates[] = {
    {201, u"About", {340, 138}, kAboutControls},
    {202, u"Technical Support", {440, 304}, kTechSupportControls},
    {211, u"", {340, 130}, kConfirmControls},
    {213, u"Add Remote Computer", {310, 98}, kMachineNameControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
