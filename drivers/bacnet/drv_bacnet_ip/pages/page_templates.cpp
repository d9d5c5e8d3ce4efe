// The dialog templates of the driver's pages, each in its wizard form (the controls and a text
// that explains them) and its property form (the controls alone), and of the Tag Import Objects
// dialog.
#include <array>

#include "drivers/bacnet/drv_bacnet_ip/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/ui/message_box.h"

namespace nx::bacnet::pages {
namespace {

using nx::kit::pages::Join;
using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kAddress = WS_TABSTOP | WS_BORDER;

// The wizard form's text below the controls.
constexpr std::array<ControlTemplate, 1> Explanation(const WCHAR* text, LONG top) {
  return {ControlTemplate{WC_STATIC, 0xFFFF, text, 0, {10, top, 330, 232}}};
}

constexpr auto kNetworkControls = std::to_array<ControlTemplate>({
    {WC_STATIC, 0xFFFF, u"UDP &port (decimal):", 0, {10, 12, 170, 30}},
    {WC_EDIT, kUdpPort, u"", kNumberEdit, {180, 10, 260, 32}},
    {WC_STATIC, 0xFFFF, u"&Network number:", 0, {10, 42, 170, 60}},
    {WC_EDIT, kNetworkNumber, u"", kNumberEdit, {180, 40, 260, 62}},
});

constexpr auto kForeignControls = std::to_array<ControlTemplate>({
    {WC_BUTTON, kForeignDevice, u"&Foreign device", kCheckBox, {10, 10, 320, 30}},
    {WC_STATIC, 0xFFFF, u"&IP address of remote BBMD:", 0, {10, 42, 190, 60}},
    {WC_IPADDRESS, kBbmdAddress, u"", kAddress, {200, 40, 330, 62}},
    {WC_STATIC, 0xFFFF, u"Registration &Time To Live (sec):", 0, {10, 72, 190, 90}},
    {WC_EDIT, kTimeToLive, u"", kNumberEdit, {200, 70, 260, 92}},
});

constexpr auto kApduControls = std::to_array<ControlTemplate>({
    {WC_STATIC, 0xFFFF, u"Max &segments accepted:", 0, {10, 12, 180, 30}},
    {WC_COMBOBOX, kMaxSegments, u"", kList, {190, 10, 330, 160}},
    {WC_STATIC, 0xFFFF, u"Max &window size:", 0, {10, 42, 180, 60}},
    {WC_EDIT, kMaxWindow, u"", kNumberEdit, {190, 40, 250, 62}},
    {WC_STATIC, 0xFFFF, u"Max &APDU length accepted:", 0, {10, 72, 180, 90}},
    {WC_COMBOBOX, kMaxApdu, u"", kList, {190, 70, 330, 200}},
    {WC_STATIC, 0xFFFF, u"Max &items per request:", 0, {10, 102, 180, 120}},
    {WC_EDIT, kMaxItems, u"", kNumberEdit, {190, 100, 250, 122}},
});

constexpr auto kCommandControls = std::to_array<ControlTemplate>({
    {WC_STATIC, 0xFFFF, u"Command &priority:", 0, {10, 12, 130, 30}},
    {WC_COMBOBOX, kCommandPriority, u"", kList, {140, 10, 330, 230}},
});

constexpr auto kCovControls = std::to_array<ControlTemplate>({
    {WC_BUTTON,
     kUnconfirmedCov,
     u"Use &unconfirmed COV",
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
     {10, 10, 320, 28}},
    {WC_BUTTON, kConfirmedCov, u"Use &confirmed COV", BS_AUTORADIOBUTTON, {10, 32, 320, 50}},
    {WC_BUTTON, kNoCov, u"Do &not use COV", BS_AUTORADIOBUTTON, {10, 54, 320, 72}},
    {WC_BUTTON, kCancelOnShutdown, u"Cancel COV subscriptions on &shutdown", kCheckBox | WS_GROUP, {10, 84, 320, 104}},
    {WC_STATIC, 0xFFFF, u"COV &resubscription interval (sec):", 0, {10, 116, 220, 134}},
    {WC_EDIT, kResubscription, u"", kNumberEdit, {230, 114, 290, 136}},
});

constexpr auto kImportControls = std::to_array<ControlTemplate>({
    {WC_STATIC, 0xFFFF, u"Import &method:", 0, {10, 12, 110, 30}},
    {WC_COMBOBOX, kImportMethod, u"", kList, {120, 10, 330, 90}},
    {WC_STATIC, 0xFFFF, u"Import &file:", 0, {10, 42, 110, 60}},
    {WC_EDIT, kImportFile, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {120, 40, 296, 62}},
    {WC_BUTTON, kBrowse, u"...", kButton, {302, 40, 330, 62}},
    {WC_BUTTON, kSelectObjects, u"Select &Objects...", kButton, {10, 72, 140, 96}},
    {WC_BUTTON, kRequiredOnly, u"Filter optional &properties", kCheckBox, {10, 104, 330, 124}},
    {WC_BUTTON, kReadWrite, u"Create tags as &Read/Write if allowed", kCheckBox, {10, 128, 330, 148}},
    {WC_BUTTON, kObjectNames, u"Use object &names for tag group names", kCheckBox, {10, 152, 330, 172}},
});

constexpr auto kDiscoveryControls = std::to_array<ControlTemplate>({
    {WC_BUTTON, kDiscover, u"&Discover device using Who-Is/I-Am", kCheckBox, {10, 10, 320, 30}},
    {WC_STATIC, 0xFFFF, u"Discovery &scope:", 0, {10, 42, 150, 60}},
    {WC_COMBOBOX, kDiscoveryScope, u"", kList, {160, 40, 300, 120}},
    {WC_STATIC, 0xFFFF, u"Device &IP address:", 0, {10, 72, 150, 90}},
    {WC_IPADDRESS, kDeviceAddress, u"", kAddress, {160, 70, 300, 92}},
});

constexpr auto kNetworkWizardControls =
    Join(kNetworkControls, Explanation(u"Enter the UDP port number devices on this network use. The standard BACnet "
                                       u"port number is 47808 (0xBAC0).\nEnter the local network number.",
                                       80));
constexpr auto kForeignWizardControls =
    Join(kForeignControls, Explanation(u"Check Foreign device to register with a BBMD on a remote network, and "
                                       u"enter its IP address and how long a registration lasts.",
                                       110));
constexpr auto kApduWizardControls =
    Join(kApduControls, Explanation(u"Enter the largest replies the driver accepts from the device and how many "
                                    u"items it puts into one request.",
                                    140));
constexpr auto kCommandWizardControls =
    Join(kCommandControls, Explanation(u"Choose the priority the driver writes commandable properties with.", 50));
constexpr auto kCovWizardControls =
    Join(kCovControls, Explanation(u"Choose how the driver is told of changes of value, and how often it renews "
                                   u"its subscriptions (0: once, for good).",
                                   150));
constexpr auto kImportWizardControls =
    Join(kImportControls, Explanation(u"Choose where automatic tag generation takes the device's objects from, "
                                      u"which object types get tags, and how they are made.",
                                      184));
constexpr auto kDiscoveryWizardControls =
    Join(kDiscoveryControls, Explanation(u"Find the device by its instance number with Who-Is/I-Am, or enter its "
                                         u"IP address.",
                                         110));

// Two columns of object type boxes, then the buttons.
constexpr auto ObjectsControls() {
  constexpr std::size_t kBoxes = std::size(kObjectTypeBoxes);
  std::array<ControlTemplate, kBoxes + 5> controls{};
  for (std::size_t i = 0; i < kBoxes; ++i) {
    const LONG column = i < 12 ? 0 : 1;
    const LONG top = static_cast<LONG>(10 + 22 * (i % 12));
    controls[i] = {WC_BUTTON,
                   kObjectTypeBoxes[i].id,
                   kObjectTypeBoxes[i].text,
                   kCheckBox,
                   {10 + 170 * column, top, 170 + 170 * column, top + 20}};
  }
  controls[kBoxes] = {WC_BUTTON, kSelectAll, u"Select &all", kButton, {360, 10, 450, 34}};
  controls[kBoxes + 1] = {WC_BUTTON, kClearAll, u"&Clear", kButton, {360, 40, 450, 64}};
  controls[kBoxes + 2] = {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {360, 200, 450, 224}};
  controls[kBoxes + 3] = {WC_BUTTON, IDCANCEL, u"Cancel", kButton, {360, 230, 450, 254}};
  controls[kBoxes + 4] = {WC_BUTTON, kObjectsHelp, u"&Help", kButton, {360, 260, 450, 284}};
  return controls;
}
constexpr auto kObjectsControls = ObjectsControls();

constexpr DialogTemplate kTemplates[] = {
    {kNetworkWizard, u"New Channel - Network Settings", kPageSize, kNetworkWizardControls},
    {kNetworkProperty, u"Network Settings", kPageSize, kNetworkControls},
    {kForeignWizard, u"New Channel - Foreign Device", kPageSize, kForeignWizardControls},
    {kForeignProperty, u"Foreign Device", kPageSize, kForeignControls},
    {kApduWizard, u"New Device - APDU", kPageSize, kApduWizardControls},
    {kApduProperty, u"APDU", kPageSize, kApduControls},
    {kCommandWizard, u"New Device - Command", kPageSize, kCommandWizardControls},
    {kCommandProperty, u"Command", kPageSize, kCommandControls},
    {kCovWizard, u"New Device - COV", kPageSize, kCovWizardControls},
    {kCovProperty, u"COV", kPageSize, kCovControls},
    {kImportWizard, u"New Device - Tag Import", kPageSize, kImportWizardControls},
    {kImportProperty, u"Tag Import", kPageSize, kImportControls},
    {kDiscoveryWizard, u"New Device - Discovery", kPageSize, kDiscoveryWizardControls},
    {kDiscoveryProperty, u"Discovery", kPageSize, kDiscoveryControls},
    {kObjectsDialog, u"Tag Import Objects", {460, 294}, kObjectsControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::bacnet::pages
