// The dialog templates of the bus page: its wizard form with the explanatory text and its
// property form.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/siemens/drv_s7_mpi/pages/page_ids.h"
#include "platform/ui/message_box.h"

namespace nx::s7mpi::pages {
namespace {

using nx::kit::pages::EditWithSpin;
using nx::kit::pages::Join;
using nx::kit::pages::kCheckBox;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;

constexpr std::array<ControlTemplate, 4> kRows{{
    {WC_STATIC, 0xFFFF, u"Local Station &Address:", 0, {10, 12, 150, 30}},
    {WC_BUTTON, kOnlyMaster, u"PC is the &only master on the bus", kCheckBox, {10, 44, 300, 62}},
    {WC_STATIC, 0xFFFF, u"&Highest Station Address:", 0, {10, 76, 150, 94}},
    {WC_COMBOBOX, kHighestStation, u"", kList, {160, 74, 246, 174}},
}};
constexpr auto kControls = Join(EditWithSpin(kLocalStation, kLocalStationSpin, 10), kRows);

constexpr std::array<ControlTemplate, 1> kWizardText{{
    {WC_STATIC,
     0xFFFF,
     u"Select the MPI bus address used by this driver on the network.  Determine if this driver is the only "
     u"master active on the MPI bus.  Select the highest MPI bus address that the driver should take into account.",
     0,
     {10, 110, 330, 200}},
}};
constexpr auto kWizardControls = Join(kControls, kWizardText);

constexpr DialogTemplate kTemplates[] = {
    {kBusWizard, u"New Channel - Driver Setup", kPageSize, kWizardControls},
    {kBusProperty, u"S7 MPI", kPageSize, kControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::s7mpi::pages
