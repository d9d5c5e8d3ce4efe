// The Communications Parameters page: the device's port, its protocol (shown, not chosen: the
// list is disabled and holds the stored protocol only) and the request size, which keeps its
// value while the device's tags are in use.
#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/pcccnet/pages/device_pages.h"
#include "drivers/ab_pccc/pcccnet/pages/page_ids.h"
#include "drivers/ab_pccc/pcccnet/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::pcccnet::pages {
namespace {

constexpr int kPortCharacters = 5;
constexpr int kMaxPort = 65535;

int RequestSizeIndex(std::uint16_t size) {
  for (std::size_t i = 0; i < kRequestSizes.size(); ++i) {
    if (kRequestSizes[i] == size) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

CCommParametersPage::CCommParametersPage(CDriverPageEntry* entry)
    : CEthDevicePage(entry, kCommWizard, kCommProperty, kCommHelp) {
  TrackChanges({}, {kPort}, {kProtocol, kRequestSize});
}

// A UDP device shows its protocol too: the list offers TCP/IP alone, and an empty choice
// would turn the device to TCP on the next apply.
BOOL CCommParametersPage::OnInitDialog() {
  if (auto* edit = GetDlgItemAs<CEdit>(kPort)) edit->LimitText(kPortCharacters);
  if (auto* list = GetDlgItemAs<CComboBox>(kProtocol)) {
    list->AddString(u"TCP/IP");
    if (shown_.protocol == kProtocolUdp) list->AddString(u"UDP");
  }
  if (auto* list = GetDlgItemAs<CComboBox>(kRequestSize)) {
    for (const std::uint16_t size : kRequestSizes) {
      CString text;
      text.Format(u"%d", static_cast<int>(size));
      list->AddString(text);
    }
  }
  return CEthDevicePage::OnInitDialog();
}

// A size the list does not hold (from a project file) shows no choice and stays as it is.
void CCommParametersPage::DoDataExchange(CDataExchange* dx) {
  int port = shown_.port;
  int protocol = shown_.protocol == kProtocolUdp ? 1 : 0;
  int size = RequestSizeIndex(shown_.requestSize);
  DDX_Text(dx, static_cast<int>(kPort), port);
  DDV_MinMaxInt(dx, port, 0, kMaxPort);
  DDX_CBIndex(dx, static_cast<int>(kProtocol), protocol);
  DDX_CBIndex(dx, static_cast<int>(kRequestSize), size);
  if (!dx->m_bSaveAndValidate) return;
  shown_.port = static_cast<std::uint16_t>(port);
  shown_.protocol = protocol == 1 ? kProtocolUdp : kProtocolTcp;
  if (size >= 0 && size < static_cast<int>(kRequestSizes.size())) {
    shown_.requestSize = kRequestSizes[static_cast<std::size_t>(size)];
  }
}

void CCommParametersPage::ApplyControlRules() {
  if (!IsWizardPage() && DeviceInUse()) EnableControl(kRequestSize, false);
}

BOOL CCommParametersPage::OnApply() {
  const std::uint16_t current = prop_.Get().requestSize;
  if (!IsWizardPage() && DeviceInUse() && shown_.requestSize != current) {
    FwMessageBox(strings::kRequestSizeInUse);
    shown_.requestSize = current;
    UpdateData(FALSE);
  }
  return CEthDevicePage::OnApply();
}

void CCommParametersPage::CopyFields(EthDeviceSettings& stored) const {
  stored.port = shown_.port;
  stored.protocol = shown_.protocol;
  stored.requestSize = shown_.requestSize;
}

}  // namespace nx::pcccnet::pages
