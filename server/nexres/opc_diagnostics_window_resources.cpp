// The texts, dialog templates and bitmap of the OPC diagnostics window: its title, column
// headers, menu captions, command prompts and tool bar tips, file dialogs, messages, the find,
// options and filter dialogs, and the state images of the filter's tree.
#include "platform/resources/string_table.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "server/ui/opc_diagnostics/window_ids.h"

namespace {

using namespace nx::opcdiagui;
using nx::ui::ControlTemplate;

constexpr nx::resources::StringEntry kStrings[] = {
    // The events the capture logs when it starts and stops.
    {3861, u"OPC diagnostics capture started."},
    {3862, u"OPC diagnostics capture stopped."},
    {kOpenFailedText, u"The diagnostics file '%s' could not be opened."},
    {kSaveFailedText, u"The diagnostics could not be saved to '%s'."},
    {kDetailHeader, u"Details"},
    {kTitleFormat, u"OPC Diagnostics - %s"},
    {kNoMatchText, u"The text was not found."},
    {kOpenFilter, u"OPC Diagnostics Files (*.opcdiag)|*.opcdiag|All Files (*.*)|*.*||"},
    {kSaveFilter, u"OPC Diagnostics Files (*.opcdiag)|*.opcdiag|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"},
    {kFileExtension, u"opcdiag"},
    {kFileMenuText, u"&File"},
    {kCaptureMenuText, u"&Capture"},
    {kViewMenuText, u"&View"},
    {kHelpMenuText, u"&Help"},
    {kOpenText, u"&Open...\tCtrl+O"},
    {kSaveAsText, u"Save &As...\tCtrl+S"},
    {kCloseText, u"&Close"},
    {kStartCaptureText, u"&Start Capture"},
    {kStopCaptureText, u"S&top Capture"},
    {kClearText, u"C&lear"},
    {kFindText, u"&Find...\tCtrl+F"},
    {kFindNextText, u"Find &Next\tF3"},
    {kFilterText, u"&Filter..."},
    {kOptionsText, u"&Options..."},
    {kAutoScrollText, u"&Auto Scroll"},
    {kToolBarText, u"&Toolbar"},
    {kHelpText, u"&Help\tF1"},
    // The commands' prompts and, after the line feed, their tool bar tips. Open and save as
    // share their numbers with other windows' commands, so theirs say nothing of captures.
    {kOpenCommand, u"Open an existing file\nOpen"},
    {kSaveAsCommand, u"Save under a new name\nSave As"},
    {kStartCaptureCommand, u"Start capturing the OPC calls\nStart Capture"},
    {kStopCaptureCommand, u"Stop capturing the OPC calls\nStop Capture"},
    {kClearCommand, u"Remove every captured call\nClear"},
    {kFindCommand, u"Find a text in the captured calls\nFind"},
    {kFindNextCommand, u"Find the next call with the text\nFind Next"},
    {kFilterCommand, u"Choose the OPC calls to capture\nFilter"},
    {kOptionsCommand, u"Set the capture options\nOptions"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;

constexpr ControlTemplate kFindControls[] = {
    {WC_STATIC, 0xFFFF, u"Fi&nd what:", 0, {10, 12, 80, 28}},
    {WC_EDIT, kFindTextEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {85, 10, 260, 30}},
    {WC_BUTTON, kMatchCaseBox, u"Match &Case", kCheck, {10, 40, 160, 56}},
    {WC_BUTTON, kSearchDetailsBox, u"Search &Details", kCheck, {10, 60, 160, 76}},
    {WC_BUTTON, kFindButton, u"&Find", kDefault, {270, 10, 340, 32}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {270, 40, 340, 62}},
};

constexpr ControlTemplate kOptionsControls[] = {
    {WC_BUTTON, kAutoStartupBox, u"Auto &Startup", kCheck, {10, 10, 200, 26}},
    {WC_BUTTON, kAutoSaveBox, u"Auto S&ave", kCheck, {10, 32, 200, 48}},
    {WC_STATIC, 0xFFFF, u"&Maximum events:", 0, {10, 60, 120, 76}},
    {WC_EDIT, kMaximumEventsEdit, u"", WS_TABSTOP | ES_NUMBER, {125, 58, 185, 78}},
    {UPDOWN_CLASS, kMaximumEventsSpin, u"", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, {185, 58, 201, 78}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {60, 96, 130, 118}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {140, 96, 210, 118}},
};

constexpr ControlTemplate kFilterControls[] = {
    {WC_TREEVIEW,
     kFilterTree,
     u"",
     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_TABSTOP | WS_VSCROLL,
     {10, 10, 290, 270}},
    {WC_BUTTON, kCheckAllButton, u"Check &All", kPush, {10, 278, 100, 300}},
    {WC_BUTTON, kUncheckAllButton, u"&Uncheck All", kPush, {106, 278, 196, 300}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {140, 310, 210, 332}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {220, 310, 290, 332}},
};

constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kFindDialog, u"Find", {350, 90}, kFindControls},
    {kOptionsDialog, u"OPC Diagnostics Options", {220, 128}, kOptionsControls},
    {kFilterDialog, u"OPC Diagnostics Filter", {300, 342}, kFilterControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// Three state images of 16 pixels.
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{kFilterStateImages, {48, 16}}};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

}  // namespace
