// The dialog templates and file dialog texts of the GE serial drivers' device page, built into
// each driver module.
#include "drivers/ge/common/serial/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace nx::ge::pages {
namespace {

using kit::pages::ImportFileControls;
using kit::pages::Join;

constexpr WORD kLabel = 0xFFFF;
constexpr const WCHAR* kFileLabel = u"Variable Import File:";
constexpr const WCHAR* kDescriptionsLabel = u"Display Descriptions?";

constexpr std::array<nx::ui::ControlTemplate, 1> kIntroduction{nx::ui::ControlTemplate{
    WC_STATIC,
    kLabel,
    u"Set the location of the variable import file to be used in tag database creation.  Select whether "
    u"descriptions should be displayed if provided.",
    0,
    {10, 10, 330, 46}}};
constexpr auto kWizardControls =
    Join(kIntroduction, ImportFileControls(kImportPage, kFileLabel, kDescriptionsLabel, 56));
constexpr auto kSheetControls = ImportFileControls(kImportPage, kFileLabel, kDescriptionsLabel, 10);
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kImportWizard, u"New Device - Variable Import Settings", kit::pages::kPageSize, kWizardControls},
    {kImportSheet, u"Variable Import Settings", kit::pages::kPageSize, kSheetControls},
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
