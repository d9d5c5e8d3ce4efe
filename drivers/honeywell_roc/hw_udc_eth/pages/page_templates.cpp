// The dialog templates of the driver's device pages.
#include <array>

#include "drivers/honeywell_roc/hc900_common/pages/port_pages.h"
#include "drivers/honeywell_roc/hw_udc_eth/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"

namespace nx::udc::pages {
namespace {

using kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr auto kTcpIpControls = hc900::pages::PortControls(kPort);
constexpr auto kTcpIpWizardControls = hc900::pages::PortWizardControls(kPort);
constexpr auto kSettingsControls = hc900::pages::WordOrderControls(kFirstWordLow);

// These labels are placed by hand while BlockSizeControls places the edits, so the two rows, 30
// units apart, have to stay level with that function's rows. Both share the ID 0xFFFF, as no code
// needs to find them.
constexpr std::array<ControlTemplate, 2> kBlockLabels{{
    {WC_STATIC, 0xFFFF, u"Internal registers:", 0, {10, 12, 150, 30}},
    {WC_STATIC, 0xFFFF, u"Holding registers:", 0, {10, 42, 150, 60}},
}};
// Label and edit are paired by position alone: internal first, holding second, in both lists.
constexpr auto kBlockControls = kit::pages::Join(
    kBlockLabels, kit::pages::BlockSizeControls<2>({{{kInternalRegistersEdit, kInternalRegistersSpin},
                                                     {kHoldingRegistersEdit, kHoldingRegistersSpin}}}));

// Settings and Blocks use one control set for both forms; only TCP/IP has a set of its own for the
// wizard. The IDs are those the page constructors name.
constexpr DialogTemplate kTemplates[] = {
    {kTcpIpProperty, u"TCP/IP", kPageSize, kTcpIpControls},
    {kTcpIpWizard, u"New Device - TCP/IP", kPageSize, kTcpIpWizardControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kSettingsWizard, u"New Device - Settings", kPageSize, kSettingsControls},
    {kBlocksProperty, u"Blocks", kPageSize, kBlockControls},
    {kBlocksWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
};
// The constructor does the registering while the module's static objects are set up, so the
// variable is not used by name.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::udc::pages
