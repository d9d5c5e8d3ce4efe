// The dialog templates of the memory-based driver's item persistence page.
#include "drivers/dbsim/memtags/page_templates.h"

namespace memtags {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr ControlTemplate kPropertyControls[] = {sim::kPersistenceEnableControl, sim::kPersistenceFileLabel,
                                                 sim::kPersistenceFileControl, sim::kPersistenceBrowseControl};
constexpr ControlTemplate kWizardControls[] = {
    sim::kPersistenceEnableControl,
    sim::kPersistenceFileLabel,
    sim::kPersistenceFileControl,
    sim::kPersistenceBrowseControl,
    sim::kPersistenceBitmapControl,
    sim::PersistenceExplanation(
        u"Select this option if you wish the driver to save the value stored in all D addresses and S string "
        u"registers to file on shutdown, and reload these values on startup.\n\nIf enabled, enter the full path and "
        u"file name you wish the data to be saved in.")};

constexpr DialogTemplate kTemplates[] = {
    {kMemPersistencePage.wizardTemplate, u"New Channel - Item Persistence", sim::kPersistencePageSize, kWizardControls},
    {kMemPersistencePage.propertyTemplate, u"Item Persistence", sim::kPersistencePageSize, kPropertyControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace memtags
