// The dialog templates of the Idec driver's device page, built into the driver module.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/plc_protocols/drv_idec_serial/pages/page_ids.h"

namespace nx::idec::pages {
namespace {

using kit::pages::ImportFileControls;
using kit::pages::Join;

constexpr WORD kLabel = 0xFFFF;
constexpr const WCHAR* kFileLabel = u"Tag Information File:";
constexpr const WCHAR* kDescriptionsLabel = u"&Display Descriptions";

constexpr std::array<nx::ui::ControlTemplate, 1> kIntroduction{nx::ui::ControlTemplate{
    WC_STATIC,
    kLabel,
    u"Set the location of the WindLDR tag information file to be used in tag database creation.  Select whether "
    u"descriptions should be displayed if provided.",
    0,
    {10, 10, 330, 46}}};
constexpr auto kWizardControls =
    Join(kIntroduction, ImportFileControls(kImportPage, kFileLabel, kDescriptionsLabel, 56));
constexpr auto kSheetControls = ImportFileControls(kImportPage, kFileLabel, kDescriptionsLabel, 10);
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kImportWizard, u"New Device - Tag Import Settings", kit::pages::kPageSize, kWizardControls},
    {kImportSheet, u"Tag Import Settings", kit::pages::kPageSize, kSheetControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::idec::pages
