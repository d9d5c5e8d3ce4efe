// The templates of the DX Ethernet driver's device page: the recorder page with its "Scaling"
// group.
#include "drivers/yokogawa/common/recorder/pages/page_templates.h"

namespace nx::yokogawa::yk_dx_eth::pages {
namespace {

using namespace recorder::pages;

constexpr auto kControls =
    kit::pages::Join(kGeneralControls, kTimeControls, kNamingControls, kLoginControls, kScalingControls);

constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kDeviceWizard, kWizardCaption, kRecorderPageSize, kControls},
    {kDeviceSheet, kSheetCaption, kRecorderPageSize, kControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::yokogawa::yk_dx_eth::pages
