// The templates of the MW100 driver's device page: the recorder page with the math, measuring
// and recording starts in place of the polling interval, and its "Scaling" group.
#include "drivers/yokogawa/common/recorder/pages/page_templates.h"

namespace nx::yokogawa::yk_mw_eth::pages {
namespace {

using namespace recorder::pages;

constexpr auto kControls =
    kit::pages::Join(kStartControls, kTimeControls, kNamingControls, kLoginControls, kScalingControls);

constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kDeviceWizard, kWizardCaption, kRecorderPageSize, kControls},
    {kDeviceSheet, kSheetCaption, kRecorderPageSize, kControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::yokogawa::yk_mw_eth::pages
