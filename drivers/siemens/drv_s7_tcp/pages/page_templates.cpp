// The dialog templates of the driver's pages.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/siemens/drv_s7_tcp/pages/page_ids.h"

namespace nx::s7tcp::pages {
namespace {

using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kTextEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;

constexpr ControlTemplate kChannelControls[] = {
    {WC_STATIC,
     0xFFFF,
     u"This driver reaches S7-200, S7-300 and S7-400 controllers over Ethernet, directly (ISO-on-TCP) or through a "
     u"NetLink gateway. Each device of the channel has its own connection; its settings are made on the device's "
     u"pages.",
     0,
     {10, 10, 330, 110}},
};

constexpr ControlTemplate kCommunicationsControls[] = {
    {WC_STATIC, 0xFFFF, u"Port Number:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 10, 240, 32}},
    {WC_STATIC, 0xFFFF, u"Protocol:", 0, {10, 42, 150, 60}},
    {WC_COMBOBOX, kProtocol, u"", kList, {160, 40, 240, 120}},
    {WC_STATIC, 0xFFFF, u"Block Size:", 0, {10, 72, 150, 90}},
    {WC_COMBOBOX, kBlockSize, u"", kList, {160, 70, 240, 200}},
    {WC_STATIC, 0xFFFF, u"MPI ID:", 0, {10, 102, 150, 120}},
    {WC_EDIT, kMpiId, u"", kNumberEdit, {160, 100, 240, 122}},
};

constexpr auto kS7CommControls =
    nx::kit::pages::Join(std::to_array<ControlTemplate>({
                             {WC_STATIC, 0xFFFF, u"Link Type:", 0, {10, 12, 150, 30}},
                             {WC_COMBOBOX, kLinkType, u"", kList, {160, 10, 240, 100}},
                             {WC_STATIC, 0xFFFF, u"Rack:", 0, {10, 42, 150, 60}},
                         }),
                         nx::kit::pages::EditWithSpin(kRack, kRackSpin, 40),
                         std::to_array<ControlTemplate>({{WC_STATIC, 0xFFFF, u"CPU Slot:", 0, {10, 72, 150, 90}}}),
                         nx::kit::pages::EditWithSpin(kSlot, kSlotSpin, 70),
                         std::to_array<ControlTemplate>({
                             {WC_STATIC, 0xFFFF, u"Local TSAP (hex):", 0, {10, 102, 150, 120}},
                             {WC_EDIT, kLocalTsap, u"", kTextEdit, {160, 100, 240, 122}},
                             {WC_STATIC, 0xFFFF, u"Remote TSAP (hex):", 0, {10, 132, 150, 150}},
                             {WC_EDIT, kRemoteTsap, u"", kTextEdit, {160, 130, 240, 152}},
                         }));

constexpr ControlTemplate kAddressingControls[] = {
    {WC_BUTTON, kBigEndian, u"&Big Endian (S7 Default)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {10, 10, 300, 28}},
    {WC_BUTTON, kLittleEndian, u"&Little Endian", BS_AUTORADIOBUTTON, {10, 36, 300, 54}},
};

constexpr DialogTemplate kTemplates[] = {
    {kChannelWizard, u"New Channel - Driver Setup", kPageSize, kChannelControls},
    {kChannelProperty, u"Driver Setup", kPageSize, kChannelControls},
    {kCommunicationsWizard, u"New Device - Communications Parameters", kPageSize, kCommunicationsControls},
    {kCommunicationsProperty, u"Communication Parameters", kPageSize, kCommunicationsControls},
    {kS7CommWizard, u"New Device - S7 Comm. Parameters", kPageSize, kS7CommControls},
    {kS7CommProperty, u"S7 Comm. Parameters", kPageSize, kS7CommControls},
    {kAddressingWizard, u"New Device - Addressing Options", kPageSize, kAddressingControls},
    {kAddressingProperty, u"Addressing Options", kPageSize, kAddressingControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::s7tcp::pages
