// The dialog templates of the Master ID page: its wizard form with the explanatory text and its
// property form.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/siemens/drv_s7_ppi/pages/page_ids.h"
#include "platform/ui/message_box.h"

namespace nx::s7ppi::pages {
namespace {

using nx::kit::pages::EditWithSpin;
using nx::kit::pages::Join;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr std::array<ControlTemplate, 1> kLabel{{{WC_STATIC, 0xFFFF, u"Master ID:", 0, {10, 12, 150, 30}}}};
constexpr auto kControls = Join(kLabel, EditWithSpin(kMasterId, kMasterIdSpin, 10));

constexpr std::array<ControlTemplate, 1> kWizardText{{
    {WC_STATIC,
     0xFFFF,
     u"You need to select a unique Master ID which will be used as the driver's node number on the network.\n\n"
     u"This ID should not be used for devices that will be defined later under this channel.",
     0,
     {10, 50, 330, 120}},
}};
constexpr auto kWizardControls = Join(kControls, kWizardText);

constexpr DialogTemplate kTemplates[] = {
    {kMasterIdWizard, u"New Channel - Master ID", kPageSize, kWizardControls},
    {kMasterIdProperty, u"Master ID", kPageSize, kControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::s7ppi::pages
