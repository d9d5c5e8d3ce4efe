/*
 * Runs the settings pages of the channel and its devices. The two Assign hooks create the page for
 * an entry's index, and each page moves values between its controls and shown_, from which
 * CopyFields takes only that page's fields. Where an edit could bring two channels into conflict,
 * the page asks NoNetworkConflict before it lets the user go on. Wizard pages are checked when
 * they are left with Next, property pages when they are applied.
 */
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/pages/fins_pages.h"

#include <array>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/device_address.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/network_conflict.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::omron::fins_eth::pages {
namespace {

constexpr std::array<UINT, 1> kChannelWizardOrder{kPortWizard};
// WizardStep moves through this order by -1 or 1. AssignDevicePage has to number the pages in the
// same order.
constexpr std::array<UINT, 2> kWizardOrder{kRequestSizeWizard, kNetworkWizard};
// The position in this array is also the position in the combo box, so the two must stay in step.
constexpr std::array<std::uint16_t, 7> kRequestSizes{32, 64, 128, 256, 512, 1024, 1984};
constexpr int kPortCharacters = 5;
constexpr int kNumberCharacters = 3;
constexpr int kMaxNetwork = 127;
constexpr int kMaxNode = 254;
constexpr int kMaxUnit = 255;

// Gives the list position of a size, such as 3 for 256, or -1 for a size not listed, such as 300.
int RequestSizeIndex(std::uint16_t size) {
  for (std::size_t i = 0; i < kRequestSizes.size(); ++i) {
    if (kRequestSizes[i] == size) return static_cast<int>(i);
  }
  return -1;
}

// The exchange goes through an int so that the range is checked before the value is narrowed to a
// byte; 300 narrowed first would pass as 44.
void ExchangeByte(CDataExchange* dx, UINT id, std::uint8_t& value, int highest) {
  int shown = value;
  DDX_Text(dx, static_cast<int>(id), shown);
  DDV_MinMaxInt(dx, shown, 0, highest);
  if (dx->m_bSaveAndValidate) value = static_cast<std::uint8_t>(shown);
}

}  // namespace

// ---- the port ----

CPortPage::CPortPage(CDriverPageEntry* entry) : CSettingsObjectPage(entry, kPortWizard, kPortProperty, kChannelHelp) {
  TrackChanges({}, {kPort});
}

BOOL CPortPage::OnInitDialog() {
  if (auto* edit = GetDlgItemAs<CEdit>(kPort)) edit->LimitText(kPortCharacters);
  return CSettingsObjectPage::OnInitDialog();
}

BOOL CPortPage::OnApply() {
  // The new port is tried against every device of the channel, because one port serves them all.
  // This happens before the base class applies the page, and the first conflict stops it with one
  // message box.
  if (!IsWizardPage() && IsModified() && Entry().channel != nullptr) {
    for (int at = 0;; ++at) {
      CDevice* device = Entry().channel->GetDevice(at);
      if (device == nullptr) break;
      if (!NoNetworkConflict(Entry().channel, shown_.port, device, ConflictReport::MessageBox)) return FALSE;
    }
  }
  return CSettingsObjectPage::OnApply();
}

LRESULT CPortPage::OnWizardBack() { return WizardStep(kChannelWizardOrder, -1); }

LRESULT CPortPage::OnWizardNext() {
  // Returning -1 keeps the wizard on this page when an entry doesn't validate.
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kChannelWizardOrder, 1);
}

void CPortPage::DoDataExchange(CDataExchange* dx) {
  // Held as an int until checked: 70000 would otherwise wrap to 4464 and pass the range check.
  int port = shown_.port;
  DDX_Text(dx, static_cast<int>(kPort), port);
  DDV_MinMaxInt(dx, port, 1, 0xFFFF);
  if (dx->m_bSaveAndValidate) shown_.port = static_cast<std::uint16_t>(port);
}

// ---- the device's pages ----

CFinsDevicePage::CFinsDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate)
    : CSettingsObjectPage(entry, wizardTemplate, propertyTemplate, kDeviceHelp) {}

LRESULT CFinsDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CFinsDevicePage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

CRequestSizePage::CRequestSizePage(CDriverPageEntry* entry)
    : CFinsDevicePage(entry, kRequestSizeWizard, kRequestSizeProperty) {
  TrackChanges({}, {}, {kRequestSize});
}

BOOL CRequestSizePage::OnInitDialog() {
  // The list is filled before the base class initialises the dialog, since DoDataExchange selects
  // an entry by its index.
  if (auto* list = GetDlgItemAs<CComboBox>(kRequestSize)) {
    for (const std::uint16_t size : kRequestSizes) {
      CString text;
      text.Format(u"%d", static_cast<int>(size));
      list->AddString(text);
    }
  }
  return CFinsDevicePage::OnInitDialog();
}

// A size the list does not hold shows no choice and stays as it is.
void CRequestSizePage::DoDataExchange(CDataExchange* dx) {
  int size = RequestSizeIndex(shown_.requestSize);
  DDX_CBIndex(dx, static_cast<int>(kRequestSize), size);
  // With nothing selected the index is -1, and the range test keeps it from reaching the array.
  // Index 4 stores 512.
  if (dx->m_bSaveAndValidate && size >= 0 && size < static_cast<int>(kRequestSizes.size())) {
    shown_.requestSize = kRequestSizes[static_cast<std::size_t>(size)];
  }
}

CNetworkPage::CNetworkPage(CDriverPageEntry* entry) : CFinsDevicePage(entry, kNetworkWizard, kNetworkProperty) {
  TrackChanges({}, {kSourceNetwork, kSourceNode, kDestinationNetwork, kDestinationNode, kDestinationUnit});
}

BOOL CNetworkPage::OnInitDialog() {
  for (const UINT id : {kSourceNetwork, kSourceNode, kDestinationNetwork, kDestinationNode, kDestinationUnit}) {
    if (auto* edit = GetDlgItemAs<CEdit>(id)) edit->LimitText(kNumberCharacters);
  }
  return CFinsDevicePage::OnInitDialog();
}

void CNetworkPage::ReloadSettings() {
  CFinsDevicePage::ReloadSettings();
  // The suggestion follows the base reload, which would otherwise overwrite it. The flag is set
  // even when no address is found, so a later reload leaves the user's own numbers alone.
  if (IsWizardPage() && !m_nodesSuggested) {
    m_nodesSuggested = true;
    CDevice* device = Entry().device;
    const WCHAR* id = device != nullptr ? device->GetStringId() : nullptr;
    const auto deviceAddress = DeviceAddressOf(id != nullptr ? id : u"");
    DWORD adapter = 0;
    if (Entry().channel != nullptr) Entry().channel->GetNetworkAdapterInfo(&adapter);
    const LocalAddress local = LocalAddressOf(adapter);
    if (local.address) shown_.sourceNode = HostNode(*local.address, local.mask);
    // The device's host part is cut with the local adapter's mask, as a device has no mask of its
    // own here. Without an address the node keeps its loaded value.
    if (deviceAddress) shown_.destinationNode = HostNode(*deviceAddress, local.mask);
  }
}

bool CNetworkPage::NoConflict() const {
  CChannel* channel = Entry().channel;
  // The port isn't edited on this page, so it comes from the channel's settings. A null channel or
  // device counts as no conflict in NoNetworkConflict.
  const std::uint16_t port = ChannelSettingsOf(channel != nullptr ? channel->GetCustomProp() : nullptr).port;
  return NoNetworkConflict(channel, port, Entry().device, ConflictReport::MessageBox);
}

LRESULT CNetworkPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  // Validation has to succeed first, so that a bad number is dealt with before a conflict is
  // reported.
  if (!NoConflict()) return -1;
  return CFinsDevicePage::OnWizardNext();
}

BOOL CNetworkPage::OnApply() {
  // An unmodified page is applied without the check, so an existing conflict doesn't block the
  // sheet.
  if (!IsWizardPage() && IsModified() && !NoConflict()) return FALSE;
  return CFinsDevicePage::OnApply();
}

void CNetworkPage::DoDataExchange(CDataExchange* dx) {
  ExchangeByte(dx, kSourceNetwork, shown_.sourceNetwork, kMaxNetwork);
  ExchangeByte(dx, kSourceNode, shown_.sourceNode, kMaxNode);
  ExchangeByte(dx, kDestinationNetwork, shown_.destinationNetwork, kMaxNetwork);
  ExchangeByte(dx, kDestinationNode, shown_.destinationNode, kMaxNode);
  ExchangeByte(dx, kDestinationUnit, shown_.destinationUnit, kMaxUnit);
}

// Leaves requestSize out: it belongs to the other device page, and this page's copy of it may be
// out of date.
void CNetworkPage::CopyFields(DeviceSettings& stored) const {
  stored.sourceNetwork = shown_.sourceNetwork;
  stored.sourceNode = shown_.sourceNode;
  stored.destinationNetwork = shown_.destinationNetwork;
  stored.destinationNode = shown_.destinationNode;
  stored.destinationUnit = shown_.destinationUnit;
}

// ---- the hooks ----

void AssignChannelPage(CDriverPageEntry* entry) {
  // The channel has a single page, at index 0. The cast turns away entries whose settings object
  // is of another type.
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CFinsEthChannelProp*>(entry->customProp) == nullptr) {
    return;
  }
  new CPortPage(entry);  // the page stores itself in the entry
}

int AssignDevicePage(CDriverPageEntry* entry) {
  // A null entry or a settings object of another type also gives 0, as if there were no page.
  if (entry == nullptr || dynamic_cast<CFinsEthDeviceProp*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CRequestSizePage(entry);
      return 1;
    case 1:
      new CNetworkPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::omron::fins_eth::pages
