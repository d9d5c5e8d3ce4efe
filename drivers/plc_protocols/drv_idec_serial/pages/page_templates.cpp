// The dialog templates of the Idec driver's device page, built into the driver module.
#include "drivers/plc_protocols/drv_idec_serial/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace nx::idec::pages {
namespace {

constexpr SIZE kPageSize{340, 240};
constexpr WORD kLabel = 0xFFFF;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;

constexpr nx::ui::ControlTemplate kWizardControls[] = {
    {WC_STATIC,
     kLabel,
     u"Set the location of the WindLDR tag information file to be used in tag database creation.  Select "
     u"whether descriptions should be displayed if provided.",
     0,
     {10, 10, 330, 46}},
    {WC_STATIC, kLabel, u"Tag Information File:", 0, {10, 56, 330, 74}},
    {WC_EDIT, kFileEdit, u"", kEditStyle, {10, 76, 300, 98}},
    {WC_BUTTON, kBrowseButton, u"...", BS_PUSHBUTTON | WS_TABSTOP, {304, 76, 330, 98}},
    {WC_BUTTON, kDescriptionsCheck, u"&Display Descriptions", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 108, 330, 126}},
};
constexpr nx::ui::ControlTemplate kSheetControls[] = {
    {WC_STATIC, kLabel, u"Tag Information File:", 0, {10, 10, 330, 28}},
    {WC_EDIT, kFileEdit, u"", kEditStyle, {10, 30, 300, 52}},
    {WC_BUTTON, kBrowseButton, u"...", BS_PUSHBUTTON | WS_TABSTOP, {304, 30, 330, 52}},
    {WC_BUTTON, kDescriptionsCheck, u"&Display Descriptions", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 62, 330, 80}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kImportWizard, u"New Device - Tag Import Settings", kPageSize, kWizardControls},
    {kImportSheet, u"Tag Import Settings", kPageSize, kSheetControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::idec::pages
