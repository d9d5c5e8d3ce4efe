// The dialog templates of the CNC Ethernet driver's pages.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/mitsubishi/mel_cnc_eth/pages/page_ids.h"

namespace nx::mitsubishi::mel_cnc_eth::pages {
namespace {

using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr WORD kLabel = 0xFFFF;

constexpr ControlTemplate kWordOrderControls[] = {
    {WC_BUTTON, kFirstWordLow, u"&First word low", kCheckBox, {10, 10, 230, 30}},
};
constexpr ControlTemplate kNetworkControls[] = {
    {WC_STATIC, kLabel, u"&Port Number:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 10, 230, 32}},
    {WC_STATIC, kLabel, u"Source &Network:", 0, {10, 42, 150, 60}},
    {WC_EDIT, kSourceNetwork, u"", kNumberEdit, {160, 40, 210, 62}},
    {WC_STATIC, kLabel, u"Source &Station:", 0, {10, 72, 150, 90}},
    {WC_EDIT, kSourceStation, u"", kNumberEdit, {160, 70, 210, 92}},
    {WC_STATIC, kLabel, u"Destination N&etwork:", 0, {10, 102, 150, 120}},
    {WC_EDIT, kDestinationNetwork, u"", kNumberEdit, {160, 100, 210, 122}},
    {WC_STATIC, kLabel, u"Destination S&tation:", 0, {10, 132, 150, 150}},
    {WC_EDIT, kDestinationStation, u"", kNumberEdit, {160, 130, 210, 152}},
};

constexpr DialogTemplate kTemplates[] = {
    {kWordOrderWizard, u"New Device - First Word Low", kPageSize, kWordOrderControls},
    {kWordOrderProperty, u"32 Bit Data", kPageSize, kWordOrderControls},
    {kNetworkWizard, u"New Device - Network Parameters", kPageSize, kNetworkControls},
    {kNetworkProperty, u"Network Parameters", kPageSize, kNetworkControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::mitsubishi::mel_cnc_eth::pages
