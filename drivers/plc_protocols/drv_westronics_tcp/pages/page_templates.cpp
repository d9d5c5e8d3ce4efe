// The dialog templates of the Ethernet driver's device pages.
#include <array>

#include "drivers/kit/pages/page_controls.h"
#include "drivers/plc_protocols/common/westronics/pages/device_pages.h"
#include "drivers/plc_protocols/drv_westronics_tcp/pages/page_ids.h"

namespace nx::westronics_tcp::pages {
namespace {

using kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr std::array<ControlTemplate, 2> kTcpIpControls{{
    {WC_STATIC, 0xFFFF, u"&Port:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPortEdit, u"", kit::pages::kNumberEdit, {160, 10, 240, 32}},
}};
constexpr auto kBlockControls =
    westronics::pages::BlockSizePageControls({{{kOutputCoilsEdit, kOutputCoilsSpin},
                                               {kInputCoilsEdit, kInputCoilsSpin},
                                               {kInternalRegistersEdit, kInternalRegistersSpin},
                                               {kHoldingRegistersEdit, kHoldingRegistersSpin}}});
constexpr auto kSettingsControls = westronics::pages::FloatFormatControls();

constexpr DialogTemplate kTemplates[] = {
    {kTcpIpProperty, u"TCP/IP", kPageSize, kTcpIpControls},
    {kTcpIpWizard, u"New Device - TCP/IP", kPageSize, kTcpIpControls},
    {kBlocksProperty, u"Blocks", kPageSize, kBlockControls},
    {kBlocksWizard, u"New Device - Blocks", kPageSize, kBlockControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kSettingsWizard, u"New Device - Settings", kPageSize, kSettingsControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::westronics_tcp::pages
