// The dialog templates of the memory-based driver's item persistence page.
#include "drivers/dbsim/memtags/page_templates.h"

namespace nx::memtags {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// The wizard's controls without its bitmap and explanation. Both lists use the same shared control
// constants, so a change to one of those shows on both pages.
constexpr ControlTemplate kPropertyControls[] = {nx::dbsim::kPersistenceEnableControl, nx::dbsim::kPersistenceFileLabel,
                                                 nx::dbsim::kPersistenceFileControl,
                                                 nx::dbsim::kPersistenceBrowseControl};
constexpr ControlTemplate kWizardControls[] = {
    nx::dbsim::kPersistenceEnableControl,
    nx::dbsim::kPersistenceFileLabel,
    nx::dbsim::kPersistenceFileControl,
    nx::dbsim::kPersistenceBrowseControl,
    nx::dbsim::kPersistenceBitmapControl,
    nx::dbsim::PersistenceExplanation(
        u"Select this option if you wish the driver to save the value stored in all D addresses and S string "
        u"registers to file on shutdown, and reload these values on startup.\n\nIf enabled, enter the full path and "
        u"file name you wish the data to be saved in.")};

// The IDs come from kMemPersistencePage, 20766 for the wizard and 30766 for the property page. The
// driver test expects the same two numbers in the module's information block.
constexpr DialogTemplate kTemplates[] = {
    {kMemPersistencePage.wizardTemplate, u"New Channel - Item Persistence", nx::dbsim::kPersistencePageSize,
     kWizardControls},
    {kMemPersistencePage.propertyTemplate, u"Item Persistence", nx::dbsim::kPersistencePageSize, kPropertyControls},
};
// Registers the templates during static initialization; kTemplates is a constant with static
// storage, so it is ready before this constructor runs.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::memtags
