// The templates of the DXP Ethernet driver's device page: the recorder page with the user ID
// and function in its "Login" group.
#include "drivers/yokogawa/common/recorder/pages/page_templates.h"

namespace nx::yokogawa::yk_dxp_eth::pages {
namespace {

using namespace recorder::pages;

constexpr SIZE kPageSize{kRecorderPageSize.cx, 296};
constexpr auto kControls =
    kit::pages::Join(kGeneralControls, kTimeControls, kNamingControls, kLoginControls, kUserIdControls);

constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kDeviceWizard, kWizardCaption, kPageSize, kControls},
    {kDeviceSheet, kSheetCaption, kPageSize, kControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::yokogawa::yk_dxp_eth::pages
