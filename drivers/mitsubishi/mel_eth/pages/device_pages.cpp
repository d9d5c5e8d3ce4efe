#include "drivers/mitsubishi/mel_eth/pages/device_pages.h"

#include <array>

#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/kit/pages/spin_range.h"
#include "drivers/mitsubishi/mel_eth/models.h"
#include "drivers/mitsubishi/mel_eth/pages/page_ids.h"
#include "drivers/mitsubishi/mel_eth/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::mitsubishi::mel_eth::pages {
namespace {

constexpr std::array<UINT, 3> kWizardOrder{kWordOrderWizard, kCommunicationsWizard, kTimeSyncWizard};
constexpr int kPortCharacters = 5;
// The protocol list's order.
constexpr int kTcpItem = 0;
constexpr int kUdpItem = 1;
constexpr int kIntervalCharacters = 4;
constexpr UDACCEL kIntervalSteps[] = {{0, 5}};
// The method list is in the order of the methods' values.
constexpr const char16_t* kMethodTexts[] = {u"Disabled", u"Interval", u"Absolute"};
constexpr const char16_t* kTimeFormat = u"hh:mm tt";

bool IsQSeriesDevice(CDevice* device) {
  const WCHAR* model = device != nullptr ? device->GetModel() : nullptr;
  return model != nullptr && SeriesOfModel(ModelIndexOf(model)) == MelsecSeries::Q;
}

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

// ---- the clock's synchronisation ----

CTimeSyncPage::CTimeSyncPage(CDriverPageEntry* entry)
    : CMelEthDevicePage(entry, kTimeSyncWizard, kTimeSyncProperty), m_device(entry->device) {
  HandleNotification(CBN_SELCHANGE, kSyncMethod, [this] {
    OnControlChanged();
    const auto item = static_cast<int>(SendDlgItemMessage(static_cast<int>(kSyncMethod), CB_GETCURSEL));
    if (item < 0 || item >= static_cast<int>(std::size(kMethodTexts))) return;
    shown_.method = static_cast<std::uint32_t>(item);
    ApplyControlRules();
  });
  HandleNotify(DTN_DATETIMECHANGE, kSyncTime, [this](NMHDR*, LRESULT*) { OnControlChanged(); });
  TrackChanges({}, {kInterval});
}

BOOL CTimeSyncPage::OnInitDialog() {
  if (auto* list = GetDlgItemAs<CComboBox>(kSyncMethod)) {
    for (const char16_t* text : kMethodTexts) list->AddString(text);
  }
  nx::kit::pages::LimitEdit(*this, kInterval, kIntervalCharacters);
  nx::kit::pages::SetSpinRange(*this, kIntervalSpin, kMinIntervalMinutes, kMaxIntervalMinutes, kIntervalSteps);
  if (auto* picker = GetDlgItemAs<CDateTimeCtrl>(kSyncTime)) picker->SetFormat(kTimeFormat);
  return CMelEthDevicePage::OnInitDialog();
}

void CTimeSyncPage::DoDataExchange(CDataExchange* dx) {
  int method = static_cast<int>(shown_.method);
  DDX_CBIndex(dx, static_cast<int>(kSyncMethod), method);
  int interval = static_cast<int>(shown_.intervalMinutes);
  DDX_Text(dx, static_cast<int>(kInterval), interval);
  // The interval is checked where it is used: a stored one out of range (an older record's 0)
  // must not hold a page whose edit is fixed.
  const bool intervalUsed = method == static_cast<int>(SyncMethod::Interval);
  if (dx->m_bSaveAndValidate && intervalUsed &&
      (interval < static_cast<int>(kMinIntervalMinutes) || interval > static_cast<int>(kMaxIntervalMinutes))) {
    FwMessageBox(strings::kIntervalOutOfRange, static_cast<int>(kMaxIntervalMinutes));
    dx->Fail();
    return;
  }
  auto* picker = GetDlgItemAs<CDateTimeCtrl>(kSyncTime);
  SYSTEMTIME time{};
  GetLocalTime(&time);
  if (picker != nullptr && dx->m_bSaveAndValidate) {
    picker->GetTime(&time);
  } else if (picker != nullptr) {
    time.wHour = shown_.hour;
    time.wMinute = shown_.minute;
    time.wSecond = 0;
    picker->SetTime(time);
  }
  if (!dx->m_bSaveAndValidate) return;
  shown_.method = method >= 0 ? static_cast<std::uint32_t>(method) : shown_.method;
  if (intervalUsed) shown_.intervalMinutes = static_cast<std::uint32_t>(interval);
  shown_.hour = time.wHour;
  shown_.minute = time.wMinute;
}

void CTimeSyncPage::ApplyControlRules() {
  // The wizard's device takes its model on an earlier page.
  const bool qSeries = IsQSeriesDevice(m_device);
  EnableControl(kSyncMethod, qSeries);
  const bool interval = qSeries && shown_.Method() == SyncMethod::Interval;
  EnableControl(kInterval, interval);
  EnableControl(kIntervalSpin, interval);
  EnableControl(kSyncTime, qSeries && shown_.Method() == SyncMethod::Absolute);
}

void CTimeSyncPage::CopyFields(DeviceSettings& stored) const {
  stored.intervalMinutes = shown_.intervalMinutes;
  stored.method = shown_.method;
  stored.hour = shown_.hour;
  stored.minute = shown_.minute;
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
    case 2:
      new CTimeSyncPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::mitsubishi::mel_eth::pages
