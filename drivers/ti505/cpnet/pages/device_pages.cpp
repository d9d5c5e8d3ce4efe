#include "drivers/ti505/cpnet/pages/device_pages.h"

#include <array>

#include "common/contract/driver_page_entry.h"
#include "drivers/ti505/cpnet/pages/page_ids.h"
#include "drivers/ti505/cpnet/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::ti505::pages {
namespace {

constexpr std::array<UINT, 3> kWizardOrder{kCommunicationsWizard, kAddressingWizard, kProtocolWizard};
constexpr std::array<std::uint16_t, 4> kRequestSizes{32, 64, 128, 250};
constexpr int kPortCharacters = 5;
constexpr int kMaxPort = 65535;

int RequestSizeIndex(std::uint16_t size) {
  for (std::size_t i = 0; i < kRequestSizes.size(); ++i) {
    if (kRequestSizes[i] == size) return static_cast<int>(i);
  }
  return -1;
}

void FillCampForms(CComboBox* list) {
  if (list == nullptr) return;
  list->AddString(u"CAMP");
  list->AddString(u"CAMP+Packed Task Code");
}

// The request form's list and the TI565 box, on the property sheet's communications page and on
// the wizard's protocol page.
void ExchangeProtocol(CDataExchange* dx, EthernetDeviceSettings& shown) {
  int form = shown.ti505Protocol != 0 ? 1 : 0;
  int ti565 = shown.ti565 ? 1 : 0;
  DDX_CBIndex(dx, static_cast<int>(kCampForm), form);
  DDX_Check(dx, static_cast<int>(kTi565), ti565);
  if (!dx->m_bSaveAndValidate) return;
  shown.ti505Protocol = form == 1 ? 1 : 0;
  shown.ti565 = ti565 != 0;
}

void ExchangeRadio(CDataExchange* dx, UINT first, std::int32_t& value) {
  int chosen = value != 0 ? 1 : 0;
  DDX_Radio(dx, static_cast<int>(first), chosen);
  value = chosen;
}

}  // namespace

CCpnetDevicePage::CCpnetDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate)
    : CSettingsObjectPage(entry, wizardTemplate, propertyTemplate, 0) {}

LRESULT CCpnetDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CCpnetDevicePage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

// ---- Communications ----

CCommunicationsPage::CCommunicationsPage(CDriverPageEntry* entry)
    : CCpnetDevicePage(entry, kCommunicationsWizard, kCommunicationsProperty) {
  TrackChanges({kTi565}, {kPort}, {kTransport, kRequestSize, kCampForm});
}

BOOL CCommunicationsPage::OnInitDialog() {
  if (auto* edit = GetDlgItemAs<CEdit>(kPort)) edit->LimitText(kPortCharacters);
  if (auto* list = GetDlgItemAs<CComboBox>(kTransport)) {
    list->AddString(u"UDP");
    list->AddString(u"TCP/IP");
  }
  if (auto* list = GetDlgItemAs<CComboBox>(kRequestSize)) {
    for (const std::uint16_t size : kRequestSizes) {
      CString text;
      text.Format(u"%d", static_cast<int>(size));
      list->AddString(text);
    }
  }
  FillCampForms(GetDlgItemAs<CComboBox>(kCampForm));
  return CCpnetDevicePage::OnInitDialog();
}

BOOL CCommunicationsPage::OnSetActive() {
  if (LockedInUse()) ReloadSettings();
  return CCpnetDevicePage::OnSetActive();
}

// A size the list does not hold shows no choice and stays as it is.
void CCommunicationsPage::DoDataExchange(CDataExchange* dx) {
  int port = shown_.port;
  int transport = shown_.protocol != 0 ? 1 : 0;
  int size = RequestSizeIndex(shown_.requestSize);
  DDX_Text(dx, static_cast<int>(kPort), port);
  DDV_MinMaxInt(dx, port, 0, kMaxPort);
  DDX_CBIndex(dx, static_cast<int>(kTransport), transport);
  DDX_CBIndex(dx, static_cast<int>(kRequestSize), size);
  if (!IsWizardPage()) ExchangeProtocol(dx, shown_);
  if (!dx->m_bSaveAndValidate) return;
  shown_.port = static_cast<std::uint16_t>(port);
  shown_.protocol = transport == 1 ? 1 : 0;
  if (size >= 0 && size < static_cast<int>(kRequestSizes.size())) {
    shown_.requestSize = kRequestSizes[static_cast<std::size_t>(size)];
  }
}

void CCommunicationsPage::ApplyControlRules() {
  if (!LockedInUse()) return;
  for (const UINT id : {kPort, kTransport, kRequestSize, kTi565}) EnableControl(id, false);
}

BOOL CCommunicationsPage::OnApply() {
  if (LockedInUse() && IsModified()) {
    const EthernetDeviceSettings stored = prop_.Get();
    if (shown_.ti505Protocol == stored.ti505Protocol) FwMessageBox(strings::kOnlyProtocolInUse);
    const std::int32_t form = shown_.ti505Protocol;
    shown_ = stored;
    shown_.ti505Protocol = form;
    UpdateData(FALSE);
  }
  return CCpnetDevicePage::OnApply();
}

void CCommunicationsPage::CopyFields(EthernetDeviceSettings& stored) const {
  if (!IsWizardPage()) stored.ti505Protocol = shown_.ti505Protocol;
  if (LockedInUse()) return;
  stored.port = shown_.port;
  stored.protocol = shown_.protocol;
  stored.requestSize = shown_.requestSize;
  if (!IsWizardPage()) stored.ti565 = shown_.ti565;
}

// ---- Addressing Options ----

CAddressingPage::CAddressingPage(CDriverPageEntry* entry)
    : CCpnetDevicePage(entry, kAddressingWizard, kAddressingProperty) {
  TrackChanges({kWordBitMsb, kWordBitLsb, kLoopAlarmBitMsb, kLoopAlarmBitLsb, kZeroBased, kOneBased});
}

void CAddressingPage::DoDataExchange(CDataExchange* dx) {
  ExchangeRadio(dx, kWordBitMsb, shown_.bitOrderLsb);
  ExchangeRadio(dx, kLoopAlarmBitMsb, shown_.loopAlarmBitOrderLsb);
  ExchangeRadio(dx, kZeroBased, shown_.bitAddressingZeroBased);
}

void CAddressingPage::CopyFields(EthernetDeviceSettings& stored) const {
  stored.bitOrderLsb = shown_.bitOrderLsb;
  stored.loopAlarmBitOrderLsb = shown_.loopAlarmBitOrderLsb;
  stored.bitAddressingZeroBased = shown_.bitAddressingZeroBased;
}

// ---- 505 Protocol ----

CProtocolPage::CProtocolPage(CDriverPageEntry* entry) : CCpnetDevicePage(entry, kProtocolWizard, kProtocolWizard) {
  TrackChanges({kTi565}, {}, {kCampForm});
}

BOOL CProtocolPage::OnInitDialog() {
  FillCampForms(GetDlgItemAs<CComboBox>(kCampForm));
  return CCpnetDevicePage::OnInitDialog();
}

void CProtocolPage::DoDataExchange(CDataExchange* dx) { ExchangeProtocol(dx, shown_); }

void CProtocolPage::CopyFields(EthernetDeviceSettings& stored) const {
  stored.ti505Protocol = shown_.ti505Protocol;
  stored.ti565 = shown_.ti565;
}

// ---- the hook ----

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<C505EthernetDeviceProp*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CCommunicationsPage(entry);  // the page stores itself in the entry
      return 1;
    case 1:
      new CAddressingPage(entry);
      return 1;
    case 2:
      if (entry->wizard != 0) new CProtocolPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::ti505::pages
