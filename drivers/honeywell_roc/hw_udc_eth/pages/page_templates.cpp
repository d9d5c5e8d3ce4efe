// The dialog templates of the driver's device pages.
#include <array>

#include "drivers/honeywell_roc/hw_udc_eth/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"

namespace nx::udc::pages {
namespace {

using kit::pages::kCheckBox;
using kit::pages::kNumberEdit;
using kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr ControlTemplate kTcpIpControls[] = {
    {WC_STATIC, 0xFFFF, u"&Port:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 10, 240, 32}},
};

constexpr ControlTemplate kTcpIpWizardControls[] = {
    {WC_STATIC,
     0xFFFF,
     u"Specify the TCP/IP port of the controller.  Valid ports are 0 to 65535. The default port is 502.",
     0,
     {10, 10, 330, 60}},
    {WC_STATIC, 0xFFFF, u"&Port:", 0, {10, 72, 150, 90}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 70, 240, 92}},
};

constexpr ControlTemplate kSettingsControls[] = {
    {WC_BUTTON, kFirstWordLow, u"&First word low in 32 bit data types (Float)", kCheckBox, {10, 10, 330, 30}},
};

constexpr std::array<ControlTemplate, 2> kBlockLabels{{
    {WC_STATIC, 0xFFFF, u"Internal registers:", 0, {10, 12, 150, 30}},
    {WC_STATIC, 0xFFFF, u"Holding registers:", 0, {10, 42, 150, 60}},
}};
constexpr auto kBlockControls = kit::pages::Join(
    kBlockLabels, kit::pages::BlockSizeControls<2>({{{kInternalRegistersEdit, kInternalRegistersSpin},
                                                     {kHoldingRegistersEdit, kHoldingRegistersSpin}}}));

constexpr DialogTemplate kTemplates[] = {
    {kTcpIpProperty, u"TCP/IP", kPageSize, kTcpIpControls},
    {kTcpIpWizard, u"New Device - TCP/IP", kPageSize, kTcpIpWizardControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kSettingsWizard, u"New Device - Settings", kPageSize, kSettingsControls},
    {kBlocksProperty, u"Blocks", kPageSize, kBlockControls},
    {kBlocksWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::udc::pages
