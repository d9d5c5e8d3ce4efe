#include "drivers/adkoyo/drv_ad_ebc/pages/device_pages.h"

#include <algorithm>

#include "common/contract/driver_page_entry.h"
#include "drivers/adkoyo/common/pages/tag_import_page.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/adkoyo/drv_ad_ebc/pages/page_ids.h"
#include "drivers/adkoyo/drv_ad_ebc/strings.h"
#include "drivers/kit/pages/spin_range.h"
#include "drivers/vallib_3/driver_module.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

namespace nx::ebc::pages {
namespace {

constexpr int kNumberCharacters = 5;
constexpr UINT kSpinLowest = 1;
constexpr UINT kSpinHighest = 32767;
constexpr UDACCEL kSpinSteps[] = {{0, 10}};
constexpr int kMaxPort = 65535;

void LimitText(CWnd& page, UINT id) {
  if (auto* edit = page.GetDlgItemAs<CEdit>(static_cast<int>(id))) edit->LimitText(kNumberCharacters);
}

// The disclaimer of a watchdog choice; true when the user accepts it.
bool DisclaimerAccepted() {
  CString text;
  text.LoadString(strings::kWatchdogDisclaimer);
  const CDriverModule* module = GetDriverModule();
  return module != nullptr && module->MessageBox(text, nullptr, MB_YESNO | MB_ICONERROR) == IDYES;
}

}  // namespace

CEbcDevicePage::CEbcDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId,
                               DWORD helpContext)
    : CSettingsObjectPage(entry, wizardTemplateId, propertyTemplateId, helpContext) {}

BOOL CEbcDevicePage::OnSetActive() {
  adkoyo::pages::AskForBackAndNext(*this);
  return CSettingsObjectPage::OnSetActive();
}

LRESULT CEbcDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CEbcDevicePage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

// ---- Link Configuration ----

CLinkConfigurationPage::CLinkConfigurationPage(CDriverPageEntry* entry)
    : CEbcDevicePage(entry, kLinkWizard, kLinkSheet, kLinkHelp) {
  TrackChanges({}, {kTimeoutEdit});
  HandleNotification(BN_CLICKED, kEnabledRadio, [this] { OnChoice(true); });
  HandleNotification(BN_CLICKED, kDisabledRadio, [this] { OnChoice(false); });
}

BOOL CLinkConfigurationPage::OnInitDialog() {
  LimitText(*this, kTimeoutEdit);
  nx::kit::pages::SetSpinRange(*this, kTimeoutSpin, kSpinLowest, kSpinHighest, kSpinSteps);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kTimeoutSpin))) {
    spin->SetBase(10);
    spin->SetPos32(static_cast<int>(shown_.watchdogMs));
  }
  return CEbcDevicePage::OnInitDialog();
}

void CLinkConfigurationPage::DoDataExchange(CDataExchange* dx) {
  int ms = static_cast<int>(shown_.watchdogMs);
  if (!dx->m_bSaveAndValidate) {
    CheckRadioButton(static_cast<int>(kDisabledRadio), static_cast<int>(kEnabledRadio),
                     static_cast<int>(shown_.watchdogOn != 0 ? kEnabledRadio : kDisabledRadio));
  }
  DDX_Text(dx, static_cast<int>(kTimeoutEdit), ms);
  if (!dx->m_bSaveAndValidate) return;
  // A time-out typed in must lie in range; one stored outside it is brought into it.
  if (ms != static_cast<int>(prop_.Get().watchdogMs)) {
    DDV_MinMaxInt(dx, ms, static_cast<int>(kMinWatchdogMs), static_cast<int>(kMaxWatchdogMs));
  }
  shown_.watchdogOn =
      GetCheckedRadioButton(static_cast<int>(kDisabledRadio), static_cast<int>(kEnabledRadio)) == kEnabledRadio;
  shown_.watchdogMs = std::clamp(static_cast<std::uint32_t>(std::max(ms, 0)), kMinWatchdogMs, kMaxWatchdogMs);
}

void CLinkConfigurationPage::ApplyControlRules() {
  const bool gs = IsGsModel(prop_.Model());
  EnableControl(kDisabledRadio, !gs);
  EnableControl(kEnabledRadio, !gs);
  const bool editable = !gs && shown_.watchdogOn != 0;
  EnableControl(kTimeoutEdit, editable);
  EnableControl(kTimeoutSpin, editable);
}

void CLinkConfigurationPage::CopyFields(EbcDeviceSettings& stored) const {
  stored.watchdogOn = shown_.watchdogOn;
  stored.watchdogMs = shown_.watchdogMs;
}

// A changed choice stands only when the user accepts the disclaimer; else the other comes back.
void CLinkConfigurationPage::OnChoice(bool on) {
  if (on == (shown_.watchdogOn != 0)) return;
  if (!DisclaimerAccepted()) {
    CheckRadioButton(static_cast<int>(kDisabledRadio), static_cast<int>(kEnabledRadio),
                     static_cast<int>(on ? kDisabledRadio : kEnabledRadio));
    return;
  }
  shown_.watchdogOn = on ? 1 : 0;
  ApplyControlRules();
  SetModified(TRUE);
}

// ---- Communication Settings ----

CCommunicationSettingsPage::CCommunicationSettingsPage(CDriverPageEntry* entry)
    : CEbcDevicePage(entry, kCommWizard, kCommSheet, kCommHelp) {
  TrackChanges({}, {kPortEdit, kGenerationPortEdit});
}

BOOL CCommunicationSettingsPage::OnInitDialog() {
  LimitText(*this, kPortEdit);
  LimitText(*this, kGenerationPortEdit);
  return CEbcDevicePage::OnInitDialog();
}

BOOL CCommunicationSettingsPage::OnSetActive() {
  const BOOL shown = CEbcDevicePage::OnSetActive();
  if (IsWizardPage()) {
    shown_.port = DefaultPortOf(prop_.Model());
    UpdateData(FALSE);
  }
  return shown;
}

void CCommunicationSettingsPage::DoDataExchange(CDataExchange* dx) {
  int port = shown_.port;
  int generationPort = shown_.generationPort;
  DDX_Text(dx, static_cast<int>(kPortEdit), port);
  DDV_MinMaxInt(dx, port, 0, kMaxPort);
  DDX_Text(dx, static_cast<int>(kGenerationPortEdit), generationPort);
  DDV_MinMaxInt(dx, generationPort, 0, kMaxPort);
  if (!dx->m_bSaveAndValidate) return;
  shown_.port = static_cast<std::uint16_t>(port);
  shown_.generationPort = static_cast<std::uint16_t>(generationPort);
}

// Only a GS drive has a tag generation port.
void CCommunicationSettingsPage::ApplyControlRules() {
  const int show = IsGsModel(prop_.Model()) ? SW_SHOW : SW_HIDE;
  for (const UINT id : {kGenerationPortEdit, kGenerationPortLabel}) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(show);
  }
}

void CCommunicationSettingsPage::CopyFields(EbcDeviceSettings& stored) const {
  stored.port = shown_.port;
  stored.generationPort = shown_.generationPort;
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CEbcDeviceProp*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CLinkConfigurationPage(entry);  // the page stores itself in the entry
      return 1;
    case 1:
      new CCommunicationSettingsPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::ebc::pages
