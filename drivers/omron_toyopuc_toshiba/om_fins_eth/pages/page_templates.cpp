// The dialog templates of the FINS Ethernet driver's pages.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/pages/page_ids.h"

namespace nx::omron::fins_eth::pages {
namespace {

using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// All labels share this ID, so it can't be used to find one of them; only the controls that hold
// values have their own.
constexpr WORD kLabel = 0xFFFF;
// There is no CBS_SORT here: sorted as text, 1024 would come before 32 and the index would no
// longer match kRequestSizes.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;

// The four numbers are left, top, right and bottom edges, so this edit is 70 wide and 22 high.
// Each label stands before its control because its access key moves the focus to the next control
// that takes it.
constexpr ControlTemplate kPortControls[] = {
    {WC_STATIC, kLabel, u"&Port Number:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 10, 230, 32}},
};
constexpr ControlTemplate kRequestSizeControls[] = {
    {WC_STATIC, kLabel, u"&Request Size:", 0, {10, 12, 150, 30}},
    {WC_COMBOBOX, kRequestSize, u"", kList, {160, 10, 230, 200}},
    {WC_STATIC, kLabel, u"Bytes", 0, {236, 12, 330, 30}},
};
// Rows are 30 apart, with edits at tops 10, 40, 70, 100 and 130. A new label needs an access key
// other than N, O, D, E and U.
constexpr ControlTemplate kNetworkControls[] = {
    {WC_STATIC, kLabel, u"Source &Network Address:", 0, {10, 12, 200, 30}},
    {WC_EDIT, kSourceNetwork, u"", kNumberEdit, {210, 10, 260, 32}},
    {WC_STATIC, kLabel, u"Source N&ode Number:", 0, {10, 42, 200, 60}},
    {WC_EDIT, kSourceNode, u"", kNumberEdit, {210, 40, 260, 62}},
    {WC_STATIC, kLabel, u"&Destination Network Address:", 0, {10, 72, 200, 90}},
    {WC_EDIT, kDestinationNetwork, u"", kNumberEdit, {210, 70, 260, 92}},
    {WC_STATIC, kLabel, u"Destination Nod&e Number:", 0, {10, 102, 200, 120}},
    {WC_EDIT, kDestinationNode, u"", kNumberEdit, {210, 100, 260, 122}},
    {WC_STATIC, kLabel, u"Destination &Unit Number:", 0, {10, 132, 200, 150}},
    {WC_EDIT, kDestinationUnit, u"", kNumberEdit, {210, 130, 260, 152}},
};

// The wizard and property versions share one control array, so a change to it reaches both.
constexpr DialogTemplate kTemplates[] = {
    {kPortWizard, u"New Channel - Communications Parameters", kPageSize, kPortControls},
    {kPortProperty, u"Communications Parameters", kPageSize, kPortControls},
    {kRequestSizeWizard, u"New Device - Communications Parameters", kPageSize, kRequestSizeControls},
    {kRequestSizeProperty, u"Communications Parameters", kPageSize, kRequestSizeControls},
    {kNetworkWizard, u"New Device - FINS Network Configuration", kPageSize, kNetworkControls},
    {kNetworkProperty, u"FINS Network Configuration", kPageSize, kNetworkControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::omron::fins_eth::pages
