// The dialog templates and file dialog texts of the GE serial drivers' device page, built into
// each driver module.
#include "drivers/ge/common/serial/pages/page_ids.h"
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace nx::ge::pages {
namespace {

constexpr SIZE kPageSize{340, 240};
constexpr WORD kLabel = 0xFFFF;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;

constexpr nx::ui::ControlTemplate kWizardControls[] = {
    {WC_STATIC,
     kLabel,
     u"Set the location of the variable import file to be used in tag database creation.  Select whether "
     u"descriptions should be displayed if provided.",
     0,
     {10, 10, 330, 46}},
    {WC_STATIC, kLabel, u"Variable Import File:", 0, {10, 56, 330, 74}},
    {WC_EDIT, kFileEdit, u"", kEditStyle, {10, 76, 300, 98}},
    {WC_BUTTON, kBrowseButton, u"...", BS_PUSHBUTTON | WS_TABSTOP, {304, 76, 330, 98}},
    {WC_BUTTON, kDescriptionsCheck, u"Display Descriptions?", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 108, 330, 126}},
};
constexpr nx::ui::ControlTemplate kSheetControls[] = {
    {WC_STATIC, kLabel, u"Variable Import File:", 0, {10, 10, 330, 28}},
    {WC_EDIT, kFileEdit, u"", kEditStyle, {10, 30, 300, 52}},
    {WC_BUTTON, kBrowseButton, u"...", BS_PUSHBUTTON | WS_TABSTOP, {304, 30, 330, 52}},
    {WC_BUTTON, kDescriptionsCheck, u"Display Descriptions?", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 62, 330, 80}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kImportWizard, u"New Device - Variable Import Settings", kPageSize, kWizardControls},
    {kImportSheet, u"Variable Import Settings", kPageSize, kSheetControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

constexpr nx::resources::StringEntry kStrings[] = {
    {kFileFilter,
     u"Proficy/VersaPro Variable Import Files(*.SNF)|*.SNF|Proficy Variable Import Files(*.CSV)|*.CSV|Logic "
     u"Developer Variable Import Files(*.TXT)|*.TXT|(*.*)|*.*|"},
    {kFileTitle, u"Import Tags from File"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
}  // namespace nx::ge::pages
