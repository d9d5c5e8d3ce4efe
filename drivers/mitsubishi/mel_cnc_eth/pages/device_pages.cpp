#include "drivers/mitsubishi/mel_cnc_eth/pages/device_pages.h"

#include <array>
#include <cstdint>

#include "common/contract/driver_page_entry.h"
#include "drivers/mitsubishi/mel_cnc_eth/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::mitsubishi::mel_cnc_eth::pages {
namespace {

constexpr std::array<UINT, 2> kWizardOrder{kWordOrderWizard, kNetworkWizard};
constexpr int kPortCharacters = 5;
constexpr int kStationCharacters = 3;
constexpr int kHighestPort = 0xFFFF;
constexpr int kHighestStation = 239;

// A network or station in its edit, checked against its range when stored.
void ExchangeNumber(CDataExchange* dx, UINT id, std::uint8_t& value, int lowest) {
  int shown = value;
  DDX_Text(dx, static_cast<int>(id), shown);
  DDV_MinMaxInt(dx, shown, lowest, kHighestStation);
  if (dx->m_bSaveAndValidate) value = static_cast<std::uint8_t>(shown);
}

}  // namespace

CMelCncDevicePage::CMelCncDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help)
    : CSettingsObjectPage(entry, wizardTemplate, propertyTemplate, help) {}

LRESULT CMelCncDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CMelCncDevicePage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

// ---- the word order ----

CWordOrderPage::CWordOrderPage(CDriverPageEntry* entry)
    : CMelCncDevicePage(entry, kWordOrderWizard, kWordOrderProperty, kWordOrderHelp) {
  TrackChanges({kFirstWordLow});
}

void CWordOrderPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, static_cast<int>(kFirstWordLow), shown_.firstWordLow);
}

// ---- the network parameters ----

CNetworkPage::CNetworkPage(CDriverPageEntry* entry)
    : CMelCncDevicePage(entry, kNetworkWizard, kNetworkProperty, kNetworkHelp) {
  TrackChanges({}, {kPort, kSourceNetwork, kSourceStation, kDestinationNetwork, kDestinationStation});
}

BOOL CNetworkPage::OnInitDialog() {
  if (auto* edit = GetDlgItemAs<CEdit>(kPort)) edit->LimitText(kPortCharacters);
  for (const UINT id : {kSourceNetwork, kSourceStation, kDestinationNetwork, kDestinationStation}) {
    if (auto* edit = GetDlgItemAs<CEdit>(id)) edit->LimitText(kStationCharacters);
  }
  return CMelCncDevicePage::OnInitDialog();
}

void CNetworkPage::DoDataExchange(CDataExchange* dx) {
  int port = shown_.port;
  DDX_Text(dx, static_cast<int>(kPort), port);
  DDV_MinMaxInt(dx, port, 1, kHighestPort);
  if (dx->m_bSaveAndValidate) shown_.port = static_cast<std::uint16_t>(port);
  ExchangeNumber(dx, kSourceNetwork, shown_.sourceNetwork, 1);
  ExchangeNumber(dx, kSourceStation, shown_.sourceStation, 1);
  ExchangeNumber(dx, kDestinationNetwork, shown_.destinationNetwork, 0);
  ExchangeNumber(dx, kDestinationStation, shown_.destinationStation, 0);
}

void CNetworkPage::CopyFields(DeviceSettings& stored) const {
  stored.port = shown_.port;
  stored.sourceNetwork = shown_.sourceNetwork;
  stored.sourceStation = shown_.sourceStation;
  stored.destinationNetwork = shown_.destinationNetwork;
  stored.destinationStation = shown_.destinationStation;
}

// ---- the hook ----

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CMelCncDeviceSettings*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CWordOrderPage(entry);  // the page stores itself in the entry
      return 1;
    case 1:
      new CNetworkPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::mitsubishi::mel_cnc_eth::pages
