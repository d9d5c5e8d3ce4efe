// The dialog templates of the Host Link driver's page.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/pages/page_ids.h"

namespace nx::omron::hostlink::pages {
namespace {

using nx::kit::pages::EditWithSpin;
using nx::kit::pages::Join;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr std::array<ControlTemplate, 1> kLabel{
    ControlTemplate{WC_STATIC, 0xFFFF, u"Intercharacter Delay (ms):", 0, {10, 12, 150, 30}}};
// One control list for both templates, so the page code finds the same IDs in the wizard and the
// sheet.
constexpr auto kDelayControls = Join(kLabel, EditWithSpin(kDelayEdit, kDelaySpin, 10));

constexpr DialogTemplate kTemplates[] = {
    {kDelayWizard, u"New Device - Intercharacter Delay", kPageSize, kDelayControls},
    {kDelayProperty, u"Intercharacter Delay", kPageSize, kDelayControls},
};
// Registers the templates when the module's static objects are constructed. It refers to
// kTemplates, which therefore has static storage too.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::omron::hostlink::pages
