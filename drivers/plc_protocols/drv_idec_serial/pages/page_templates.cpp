// The dialog templates of the Idec driver's device page, built into the driver module.
#include "drivers/plc_protocols/drv_idec_serial/pages/page_ids.h"

namespace nx::idec::pages {
namespace {

// Takes its control IDs from kImportPage, the same constant the page itself is given, so the two
// cannot drift apart.
constexpr auto kWizardControls = kit::pages::ImportFileWizardControls(
    kImportPage,
    u"Set the location of the WindLDR tag information file to be used in tag database creation.  Select whether "
    u"descriptions should be displayed if provided.",
    u"Tag Information File:", u"&Display Descriptions");
constexpr auto kSheetControls =
    kit::pages::ImportFileSheetControls(kImportPage, u"Tag Information File:", u"&Display Descriptions");
// The IDs here must be those named as wizard and sheet in kImportPage.
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kImportWizard, u"New Device - Tag Import Settings", kit::pages::kPageSize, kWizardControls},
    {kImportSheet, u"Tag Import Settings", kit::pages::kPageSize, kSheetControls},
};
// An object at namespace scope, so its constructor runs with the module's static initialisation,
// without a call from the page code.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::idec::pages
