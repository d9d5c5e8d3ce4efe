#include "drivers/mitsubishi/mel_eth/pages/device_pages.h"

#include <array>

#include "common/contract/driver_page_entry.h"
#include "drivers/mitsubishi/mel_eth/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::mitsubishi::mel_eth::pages {
namespace {

constexpr std::array<UINT, 2> kWizardOrder{kWordOrderWizard, kCommunicationsWizard};
constexpr int kPortCharacters = 5;
// The protocol list's order.
constexpr int kTcpItem = 0;
constexpr int kUdpItem = 1;

}  // namespace

CMelEthDevicePage::CMelEthDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate)
    : CSettingsObjectPage(entry, wizardTemplate, propertyTemplate, kDeviceHelp) {}

LRESULT CMelEthDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CMelEthDevicePage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

// ---- the word order ----

CWordOrderPage::CWordOrderPage(CDriverPageEntry* entry)
    : CMelEthDevicePage(entry, kWordOrderWizard, kWordOrderProperty) {
  TrackChanges({kFirstWordLow});
}

void CWordOrderPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, static_cast<int>(kFirstWordLow), shown_.firstWordLow);
}

// ---- the communications ----

CCommunicationsPage::CCommunicationsPage(CDriverPageEntry* entry)
    : CMelEthDevicePage(entry, kCommunicationsWizard, kCommunicationsProperty) {
  // A protocol chosen brings its usual port.
  HandleNotification(CBN_SELCHANGE, kProtocol, [this] {
    OnControlChanged();
    const auto item = static_cast<int>(SendDlgItemMessage(static_cast<int>(kProtocol), CB_GETCURSEL));
    if (item != kTcpItem && item != kUdpItem) return;
    shown_.protocol = item == kUdpItem ? kProtocolUdp : kProtocolTcp;
    shown_.port = item == kUdpItem ? kUdpPort : kTcpPort;
    UpdateData(FALSE);
  });
  TrackChanges({}, {kPort}, {kRequestSize});
}

BOOL CCommunicationsPage::OnInitDialog() {
  if (auto* list = GetDlgItemAs<CComboBox>(kProtocol)) {
    list->AddString(u"TCP/IP");
    list->AddString(u"UDP");
  }
  if (auto* list = GetDlgItemAs<CComboBox>(kRequestSize)) list->AddString(u"0");
  if (auto* edit = GetDlgItemAs<CEdit>(kPort)) edit->LimitText(kPortCharacters);
  return CMelEthDevicePage::OnInitDialog();
}

void CCommunicationsPage::DoDataExchange(CDataExchange* dx) {
  int item = shown_.Udp() ? kUdpItem : kTcpItem;
  DDX_CBIndex(dx, static_cast<int>(kProtocol), item);
  int port = shown_.port;
  DDX_Text(dx, static_cast<int>(kPort), port);
  DDV_MinMaxInt(dx, port, 0, 0xFFFF);
  int size = 0;
  DDX_CBIndex(dx, static_cast<int>(kRequestSize), size);
  if (!dx->m_bSaveAndValidate) return;
  shown_.protocol = item == kUdpItem ? kProtocolUdp : kProtocolTcp;
  shown_.port = static_cast<std::uint16_t>(port);
  shown_.requestSize = 0;
}

void CCommunicationsPage::CopyFields(DeviceSettings& stored) const {
  stored.protocol = shown_.protocol;
  stored.port = shown_.port;
  stored.requestSize = shown_.requestSize;
}

// ---- the hook ----

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CMelEthDeviceSettings*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CWordOrderPage(entry);  // the page stores itself in the entry
      return 1;
    case 1:
      new CCommunicationsPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::mitsubishi::mel_eth::pages
