// The dialog templates of the driver's pages.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/siemens/drv_s7_listen/pages/page_ids.h"

namespace nx::s7listen::pages {
namespace {

using nx::kit::pages::EditWithSpin;
using nx::kit::pages::Join;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr ControlTemplate kPortRow[] = {
    {WC_STATIC, 0xFFFF, u"&Port Number:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 10, 240, 32}},
};

constexpr auto kPortWizardControls = Join(
    std::to_array(kPortRow),
    std::to_array<ControlTemplate>({{WC_STATIC,
                                     0xFFFF,
                                     u"Specify the port number the driver will listen on.  Devices must be configured "
                                     u"to connect to this port. Values may range from 0 to 65535.",
                                     0,
                                     {10, 50, 330, 110}}}));

constexpr auto kCpuControls =
    Join(std::to_array<ControlTemplate>({{WC_STATIC, 0xFFFF, u"&Rack (0 - 7):", 0, {10, 12, 150, 30}}}),
         EditWithSpin(kRack, kRackSpin, 10),
         std::to_array<ControlTemplate>({{WC_STATIC, 0xFFFF, u"CPU &Slot (0-31):", 0, {10, 42, 150, 60}}}),
         EditWithSpin(kSlot, kSlotSpin, 40));

constexpr auto kCpuWizardControls =
    Join(kCpuControls, std::to_array<ControlTemplate>({{WC_STATIC,
                                                        0xFFFF,
                                                        u"Rack: Rack number the simulated CPU resides in. \nCPU Slot: "
                                                        u"Slot number the simulated CPU resides in.",
                                                        0,
                                                        {10, 80, 330, 130}}}));

constexpr DialogTemplate kTemplates[] = {
    {kPortWizard, u"New Channel - Communication Parameters", kPageSize, kPortWizardControls},
    {kPortProperty, u"Communication Parameters", kPageSize, kPortRow},
    {kCpuWizard, u"New Device - CPU Settings", kPageSize, kCpuWizardControls},
    {kCpuProperty, u"CPU Settings", kPageSize, kCpuControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::s7listen::pages
