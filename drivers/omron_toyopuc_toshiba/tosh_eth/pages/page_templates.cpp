// The dialog templates of the Toshiba Ethernet driver's device page.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/pages/page_ids.h"

namespace nx::toshiba::eth::pages {
namespace {

using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr WORD kLabel = 0xFFFF;

// The edit box has the ID kPort in both templates, so the same page code serves the wizard and the
// sheet.
constexpr ControlTemplate kWizardControls[] = {
    {WC_STATIC, kLabel, u"Specify the UDP port of the controller's Ethernet module.", 0, {10, 10, 330, 50}},
    {WC_STATIC, kLabel, u"Port Number:", 0, {10, 62, 90, 80}},
    {WC_EDIT, kPort, u"", kNumberEdit, {100, 60, 170, 82}},
};
// The group box reaches from 10 to 70 down, so the row at 30 to 52 lies inside it.
constexpr ControlTemplate kPropertyControls[] = {
    {WC_BUTTON, kLabel, u"Communications", BS_GROUPBOX, {10, 10, 330, 70}},
    {WC_STATIC, kLabel, u"Port Number:", 0, {20, 32, 100, 50}},
    {WC_EDIT, kPort, u"", kNumberEdit, {110, 30, 180, 52}},
};

constexpr DialogTemplate kTemplates[] = {
    {kPortWizard, u"New Device - Communications", kPageSize, kWizardControls},
    {kPortProperty, u"Communications", kPageSize, kPropertyControls},
};
// Nothing refers to this object by name; constructing it hands over the templates, so it must stay
// although it looks unused.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::toshiba::eth::pages
