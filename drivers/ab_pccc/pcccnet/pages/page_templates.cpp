// The dialog templates of the driver's pages: each device page in its wizard form (with the
// page's explanation) and its property form, the generic module's dialog and the two empty
// pages of the new-channel wizard.
#include "drivers/ab_pccc/pcccnet/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/ui/message_box.h"

namespace nx::pcccnet::pages {
namespace {

using nx::kit::pages::Join;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr WORD kLabel = 0xFFFF;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;

constexpr ControlTemplate kCommControls[] = {
    {WC_STATIC, kLabel, u"&Port Number:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 10, 230, 32}},
    {WC_STATIC, kLabel, u"Protocol:", 0, {10, 42, 150, 60}},
    {WC_COMBOBOX, kProtocol, u"", kList | WS_DISABLED, {160, 40, 260, 110}},
    {WC_STATIC, kLabel, u"&Request Size:", 0, {10, 72, 150, 90}},
    {WC_COMBOBOX, kRequestSize, u"", kList, {160, 70, 230, 200}},
    {WC_STATIC, kLabel, u"Bytes", 0, {236, 72, 330, 90}},
};
constexpr ControlTemplate kCommText[] = {
    {WC_STATIC,
     kLabel,
     u"Set the TCP/IP port number the device is configured to use.  The  default port is 2222.\n\nSelect the "
     u"ethernet protocol used by the device.\n\nSet the request size in bytes.  This determines the maximum number "
     u"of bytes the driver can request in a transaction.",
     0,
     {10, 110, 330, 230}},
};
constexpr auto kCommWizardControls = Join(std::to_array(kCommControls), std::to_array(kCommText));

constexpr ControlTemplate kProtocolControls[] = {
    {WC_STATIC, kLabel, u"&Destination Node Address (DST):", 0, {10, 12, 210, 30}},
    {WC_EDIT, kDst, u"", kNumberEdit, {220, 10, 270, 32}},
};
constexpr ControlTemplate kProtocolText[] = {
    {WC_STATIC,
     kLabel,
     u"For DF1 gateway applications, specify the node address of the destination device in question (e.g. DH+ or "
     u"DH-485 node) .  \r\n\r\nFor non-DF1 gateway applications, enter 0 (Default).",
     0,
     {10, 50, 330, 150}},
};
constexpr auto kProtocolWizardControls = Join(std::to_array(kProtocolControls), std::to_array(kProtocolText));

constexpr auto kSlotControls = ab_pccc::pages::SlcSlotControls(kSlcSlotIds, ab_pccc::pages::ModuleOrder::kCatalogue);
constexpr auto kGenericModuleControls = ab_pccc::pages::GenericModuleControls(kSlcSlotIds);

constexpr DialogTemplate kTemplates[] = {
    {kCommWizard, u"New Device - Communications Parameters", kPageSize, kCommWizardControls},
    {kCommProperty, u"Communications Parameters", kPageSize, kCommControls},
    {kProtocolWizard, u"New Device - Protocol Parameters", kPageSize, kProtocolWizardControls},
    {kProtocolProperty, u"Protocol Parameters", kPageSize, kProtocolControls},
    {kSlotWizard, u"New Device - Slot Configuration", kPageSize, kSlotControls},
    {kSlotProperty, u"Slot Configuration", kPageSize, kSlotControls},
    {kEndWizard, u"", kPageSize, {}},
    {kEndProperty, u"", kPageSize, {}},
    {kGenericModuleDialog, u"Generic Module", ab_pccc::pages::kGenericModuleSize, kGenericModuleControls},
    {kFirstChannelWizard, u"Driver Setup", kPageSize, {}},
    {kFirstChannelProperty, u"Driver Setup", kPageSize, {}},
    {kSecondChannelWizard, u"Driver Setup", kPageSize, {}},
    {kSecondChannelProperty, u"Driver Setup", kPageSize, {}},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::pcccnet::pages
