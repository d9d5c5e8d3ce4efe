// The ROC driver's channel page, "Driver Setup": no settings, in the wizard and the property
// sheet.
#include "drivers/kit/pages/page_controls.h"

namespace {

constexpr UINT kDriverSetupWizard = 20001;
constexpr UINT kDriverSetupProperty = 30001;

constexpr nx::ui::ControlTemplate kNoControls[] = {
    {WC_STATIC, 0xFFFF, u"The channel has no settings of the driver's own.", 0, {10, 12, 320, 30}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kDriverSetupWizard, u"New Channel - Driver Setup", nx::kit::pages::kPageSize, kNoControls},
    {kDriverSetupProperty, u"Driver Setup", nx::kit::pages::kPageSize, kNoControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
