// The dialog templates of the Toyopuc Ethernet driver's device page.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/pages/page_ids.h"

namespace nx::toyopuc::eth::pages {
namespace {

using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr WORD kLabel = 0xFFFF;

constexpr ControlTemplate kWizardControls[] = {
    {WC_STATIC,
     kLabel,
     u"Specify the TCP/IP port this device will be using.  Valid ports for this device are 1025 to 65534.",
     0,
     {10, 10, 330, 50}},
    {WC_STATIC, kLabel, u"&Port:", 0, {10, 62, 80, 80}},
    {WC_EDIT, kPort, u"", kNumberEdit, {90, 60, 160, 82}},
};
constexpr ControlTemplate kPropertyControls[] = {
    {WC_BUTTON, kLabel, u"Port Number", BS_GROUPBOX, {10, 10, 330, 70}},
    {WC_STATIC, kLabel, u"&Port:", 0, {20, 32, 90, 50}},
    {WC_EDIT, kPort, u"", kNumberEdit, {100, 30, 170, 52}},
};

constexpr DialogTemplate kTemplates[] = {
    {kPortWizard, u"New Device - Timeout", kPageSize, kWizardControls},
    {kPortProperty, u"Settings", kPageSize, kPropertyControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::toyopuc::eth::pages
