// The templates of the CX Ethernet driver's device page: the recorder page without a scaling
// method.
#include "drivers/yokogawa/common/recorder/pages/page_templates.h"

namespace nx::yokogawa::yk_cx_eth::pages {
namespace {

using namespace recorder::pages;

constexpr SIZE kPageSize{kRecorderPageSize.cx, 296};
constexpr auto kControls = kit::pages::Join(kGeneralControls, kTimeControls, kNamingControls, kLoginControls);

constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kDeviceWizard, kWizardCaption, kPageSize, kControls},
    {kDeviceSheet, kSheetCaption, kPageSize, kControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::yokogawa::yk_cx_eth::pages
