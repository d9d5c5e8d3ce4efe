// The dialog templates of the UPS driver's channel page and device pages: each in its wizard form (with the
// wizard's caption and the page's explanation) and its sheet form.
#include <array>

#include "drivers/ab_pccc/upsnet/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"

namespace nx::upsnet::pages {
namespace {

using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kTypedList = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP | WS_VSCROLL;

// The explanation a wizard page shows below its controls.
constexpr std::array<ControlTemplate, 1> Explanation(const char16_t* text) {
  return {{{WC_STATIC, 0xFFFF, text, 0, {10, 80, 330, 200}}}};
}

constexpr std::array<ControlTemplate, 4> kCommControls{{
    {WC_STATIC, 0xFFFF, u"&Port Number:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPortEdit, u"", kNumberEdit, {160, 10, 230, 32}},
    {WC_STATIC, 0xFFFF, u"IP P&rotocol:", 0, {10, 42, 150, 60}},
    {WC_COMBOBOX, kProtocolList, u"", kList, {160, 40, 260, 120}},
}};
constexpr std::array<ControlTemplate, 2> kCommunityControls{{
    {WC_STATIC, 0xFFFF, u"&Community:", 0, {10, 12, 150, 30}},
    {WC_COMBOBOX, kCommunityList, u"", kTypedList, {160, 10, 300, 120}},
}};
constexpr std::array<ControlTemplate, 2> kRequestSizeControls{{
    {WC_STATIC, 0xFFFF, u"Number of &Items/Message:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kItemsEdit, u"", kNumberEdit, {160, 10, 230, 32}},
}};
constexpr std::array<ControlTemplate, 1> kErrorPostControls{{
    {WC_BUTTON, kPostErrorsCheck, u"&Post error messages for non-existing tags.", kCheckBox, {10, 10, 330, 28}},
}};

constexpr auto kCommWizardControls = nx::kit::pages::Join(
    kCommControls,
    Explanation(u"Set the UDP or TCP/IP port number the device is configured to use. The default port is 161, which "
                u"is the port used for SNMP communication (except traps).\n\nSelect the ethernet protocol used. The "
                u"default is set to UDP, which is used for SNMP communication."));
constexpr auto kCommunityWizardControls = nx::kit::pages::Join(
    kCommunityControls,
    Explanation(u"Select the community for the tags that are not pre-configured in the driver. The default is set to "
                u"mossgap. See help documentation for more information.\n"));
constexpr auto kRequestSizeWizardControls = nx::kit::pages::Join(
    kRequestSizeControls, Explanation(u"Determine the maximum number of items to be requested per SNMP request. The "
                                      u"default is set to 25."));
constexpr auto kErrorPostWizardControls = nx::kit::pages::Join(
    kErrorPostControls,
    Explanation(u"Determine whether the driver should post error messages for auto-generated tags that do not exist "
                u"in the device. By default, the driver will not post any error messages for tags that do not exist "
                u"in the device."));

constexpr std::array<ControlTemplate, 1> kChannelWizardControls = Explanation(u"Description for this page goes here");

constexpr DialogTemplate kTemplates[] = {
    {kChannelWizard, u"New Channel - Driver Setup", kPageSize, kChannelWizardControls},
    {kChannelProperty, u"Driver Setup", kPageSize, {}},
    {kCommWizard, u"New Device - Communication Parameters", kPageSize, kCommWizardControls},
    {kCommProperty, u"Communication Parameters", kPageSize, kCommControls},
    {kCommunityWizard, u"New Device - Community Setup", kPageSize, kCommunityWizardControls},
    {kCommunityProperty, u"Community Setup", kPageSize, kCommunityControls},
    {kRequestSizeWizard, u"New Device - Maximum Request Size", kPageSize, kRequestSizeWizardControls},
    {kRequestSizeProperty, u"Maximum Request Size", kPageSize, kRequestSizeControls},
    {kErrorPostWizard, u"New Device - Error message posting for non existing tags", kPageSize,
     kErrorPostWizardControls},
    {kErrorPostProperty, u"Error message posting for non existing tags", kPageSize, kErrorPostControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::upsnet::pages
