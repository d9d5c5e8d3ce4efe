/*
 * Edits a channel's settings on two pages, one for the UDP port and network number, the other for
 * registering as a foreign device. DoDataExchange moves values between the controls and shown_,
 * and CopyFields copies a page's own fields from there into the stored settings. The network page
 * also checks that the channel's endpoint is unique before it lets the user go on.
 * AssignChannelPage creates the page for an index.
 */
#include "drivers/bacnet/drv_bacnet_ip/pages/channel_pages.h"

#include "common/contract/channel.h"
#include "drivers/bacnet/drv_bacnet_ip/pages/page_ids.h"
#include "drivers/bacnet/drv_bacnet_ip/pages/unique_endpoint.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::bacnet::pages {

using kit::pages::LimitEdit;

namespace {

// Both pages pass this order to WizardStep, with 1 for Next and -1 for Back; it matches the
// indexes in AssignChannelPage.
constexpr UINT kWizardOrder[] = {kNetworkWizard, kForeignWizard};

}  // namespace

// An entry without a channel counts as not in use.
bool CBacnetChannelPage::IsInUse() const { return Entry().channel != nullptr && Entry().channel->GetRefCount() != 0; }

CNetSettingsPage::CNetSettingsPage(CDriverPageEntry* entry)
    : CBacnetChannelPage(entry, kNetworkWizard, kNetworkProperty, kNetworkHelp) {
  TrackChanges({}, {kUdpPort, kNetworkNumber});
}

BOOL CNetSettingsPage::OnInitDialog() {
  LimitEdit(*this, kUdpPort, 5);
  LimitEdit(*this, kNetworkNumber, 5);
  return CBacnetChannelPage::OnInitDialog();
}

void CNetSettingsPage::DoDataExchange(CDataExchange* dx) {
  // The controls are read into wider locals, and the narrowing casts come after the range checks.
  // Narrowed first, 70000 would become 4464 and pass as a valid port.
  UINT port = shown_.udpPort;
  DDX_Text(dx, static_cast<int>(kUdpPort), port);
  DDV_MinMaxUInt(dx, port, 1, 65535);
  UINT network = shown_.networkNumber;
  DDX_Text(dx, static_cast<int>(kNetworkNumber), network);
  DDV_MinMaxUInt(dx, network, 1, 65534);
  shown_.udpPort = static_cast<std::uint16_t>(port);
  shown_.networkNumber = static_cast<std::uint16_t>(network);
}

void CNetSettingsPage::CopyFields(BacnetChannelSettings& stored) const {
  stored.udpPort = shown_.udpPort;
  stored.networkNumber = shown_.networkNumber;
}

// The settings are stored before the check, as the wizard's Next does.
BOOL CNetSettingsPage::OnApply() {
  // A channel in use is applied without the endpoint check.
  if (IsInUse()) return CBacnetChannelPage::OnApply();
  CBacnetChannelPage::OnApply();
  return EndpointIsUnique(Entry().channel, prop_) ? TRUE : FALSE;
}

LRESULT CNetSettingsPage::OnWizardNext() {
  // Returning -1 keeps the wizard on this page. The fields must be read and stored first, because
  // the uniqueness check works on prop_.
  if (!UpdateData(TRUE)) return -1;
  StoreSettings();
  if (!EndpointIsUnique(Entry().channel, prop_)) return -1;
  return WizardStep(kWizardOrder, 1);
}

LRESULT CNetSettingsPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

CForeignDevicePage::CForeignDevicePage(CDriverPageEntry* entry)
    : CBacnetChannelPage(entry, kForeignWizard, kForeignProperty, kForeignHelp) {
  // The click reads just the check box, so a half-typed time to live is not validated here. shown_
  // must be updated before ApplyControlRules, which decides from it.
  HandleNotification(BN_CLICKED, kForeignDevice, [this] {
    OnControlChanged();
    shown_.foreignDevice = IsDlgButtonChecked(static_cast<int>(kForeignDevice)) == BST_CHECKED;
    ApplyControlRules();
  });
  TrackChanges({}, {kBbmdAddress, kTimeToLive});
}

BOOL CForeignDevicePage::OnInitDialog() {
  LimitEdit(*this, kTimeToLive, 4);
  return CBacnetChannelPage::OnInitDialog();
}

void CForeignDevicePage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, static_cast<int>(kForeignDevice), shown_.foreignDevice);
  DWORD bbmd = shown_.bbmdAddress;
  DDX_IPAddress(dx, static_cast<int>(kBbmdAddress), bbmd);
  UINT timeToLive = shown_.timeToLive;
  DDX_Text(dx, static_cast<int>(kTimeToLive), timeToLive);
  // The range is checked whether or not the box is ticked.
  DDV_MinMaxUInt(dx, timeToLive, 10, 3600);
  shown_.bbmdAddress = bbmd;
  shown_.timeToLive = static_cast<std::uint16_t>(timeToLive);
}

void CForeignDevicePage::CopyFields(BacnetChannelSettings& stored) const {
  stored.foreignDevice = shown_.foreignDevice;
  stored.bbmdAddress = shown_.bbmdAddress;
  stored.timeToLive = shown_.timeToLive;
}

void CForeignDevicePage::ApplyControlRules() {
  // Both fields can be edited only while the channel is not in use and the box is ticked.
  const bool registers = !IsInUse() && shown_.foreignDevice;
  EnableControl(kBbmdAddress, registers);
  EnableControl(kTimeToLive, registers);
}

LRESULT CForeignDevicePage::OnWizardNext() { return WizardStep(kWizardOrder, 1); }
LRESULT CForeignDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

bool AssignChannelPage(CDriverPageEntry* entry) {
  // The cast also gives null for a missing customProp, so a false result means no page was
  // created.
  if (entry == nullptr || dynamic_cast<CBacnetChannelProp*>(entry->customProp) == nullptr) return false;
  switch (entry->index) {
    case 0:
      new CNetSettingsPage(entry);  // the page stores itself in the entry
      return true;
    case 1:
      new CForeignDevicePage(entry);
      return true;
    default:
      return false;
  }
}

}  // namespace nx::bacnet::pages
