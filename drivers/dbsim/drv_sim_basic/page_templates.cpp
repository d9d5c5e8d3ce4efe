// The dialog templates of the simulator's item persistence page.
#include "drivers/dbsim/drv_sim_basic/page_templates.h"

namespace nx::dbsim {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// The property sheet shows the same three controls as the wizard, without the bitmap and the
// explanation.
constexpr ControlTemplate kPropertyControls[] = {kPersistenceEnableControl, kPersistenceFileLabel,
                                                 kPersistenceFileControl};
constexpr ControlTemplate kWizardControls[] = {
    kPersistenceEnableControl, kPersistenceFileLabel, kPersistenceFileControl, kPersistenceBitmapControl,
    PersistenceExplanation(u"Select this option if you wish the driver to save the value stored in all R, K, and S "
                           u"addresses to file on shutdown, and reload these values on startup.\n\nIf enabled, "
                           u"enter the full path and file name you wish the data to be saved in.")};

// Template numbers come from kSimPersistencePage, the form that drv_AssignChannelPropSheet passes
// on, so page and dialog cannot drift apart.
constexpr DialogTemplate kTemplates[] = {
    {kSimPersistencePage.wizardTemplate, u"New Channel - Item Persistence", kPersistencePageSize, kWizardControls},
    {kSimPersistencePage.propertyTemplate, u"Item Persistence", kPersistencePageSize, kPropertyControls},
};
// The constructor registers the templates during static initialization; nothing refers to this
// object by name, so it must stay in the module.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::dbsim
