// The dialog templates and file dialog texts of the GE serial drivers' device page, built into
// each driver module.
#include "drivers/ge/common/serial/pages/page_ids.h"
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace nx::ge::pages {
namespace {

// Both control sets are built from kImportPage, so they share the control IDs and one page class
// can serve either. The wizard's has an instruction text in addition.
constexpr auto kWizardControls = kit::pages::ImportFileWizardControls(
    kImportPage,
    u"Set the location of the variable import file to be used in tag database creation.  Select whether "
    u"descriptions should be displayed if provided.",
    u"Variable Import File:", u"Display Descriptions?");
constexpr auto kSheetControls =
    kit::pages::ImportFileSheetControls(kImportPage, u"Variable Import File:", u"Display Descriptions?");
// The IDs here have to match `wizard` and `sheet` in kImportPage, by which the page picks its
// template.
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kImportWizard, u"New Device - Variable Import Settings", kit::pages::kPageSize, kWizardControls},
    {kImportSheet, u"Variable Import Settings", kit::pages::kPageSize, kSheetControls},
};
// Nothing refers to this object by name; constructing it registers the table. The same holds for
// kStringTable below.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The filter is a row of pairs, shown text then pattern, parted by bars. Its order is SNF, CSV,
// TXT, while the stored kinds are 0 SNF, 1 TXT, 2 CSV, so a filter position is no file kind; the
// kind comes from the file's name.
constexpr nx::resources::StringEntry kStrings[] = {
    {kFileFilter,
     u"Proficy/VersaPro Variable Import Files(*.SNF)|*.SNF|Proficy Variable Import Files(*.CSV)|*.CSV|Logic "
     u"Developer Variable Import Files(*.TXT)|*.TXT|(*.*)|*.*|"},
    {kFileTitle, u"Import Tags from File"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
}  // namespace nx::ge::pages
