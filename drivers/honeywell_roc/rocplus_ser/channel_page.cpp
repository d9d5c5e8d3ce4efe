// The ROC Plus driver's channel page, "Driver Setup": no settings, in the wizard and the
// property sheet.
#include "drivers/honeywell_roc/rocplus_ser/page_ids.h"
#include "drivers/kit/pages/page_controls.h"

namespace {

namespace ids = nx::rocplus_ser::pages;

constexpr nx::ui::ControlTemplate kNoControls[] = {
    {WC_STATIC, 0xFFFF, u"The channel has no settings of the driver's own.", 0, {10, 12, 320, 30}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {ids::kDriverSetupWizard, u"New Channel - Driver Setup", nx::kit::pages::kPageSize, kNoControls},
    {ids::kDriverSetupProperty, u"Driver Setup", nx::kit::pages::kPageSize, kNoControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
