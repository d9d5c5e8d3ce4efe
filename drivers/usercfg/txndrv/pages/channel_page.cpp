#include "drivers/usercfg/txndrv/pages/channel_page.h"

#include "drivers/kit/pages/spin_range.h"
#include "drivers/usercfg/txndrv/pages/page_ids.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::txndrv::pages {
namespace {

constexpr UINT kMinReceiveTimeout = 10;
constexpr UINT kMaxReceiveTimeout = 300000;
constexpr UINT kMinDeadTime = 10;
constexpr UINT kMaxDeadTime = 30000;
constexpr UINT kMaxKeyLength = 32;
constexpr int kKeyLengthDigits = 2;
// Steps of 10 at once, of 100 after a second held.
constexpr UDACCEL kTimeSteps[] = {{0, 10}, {1, 100}};

}  // namespace

CModePage::CModePage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kModeWizard, kModeSheet, kModeHelp),
      m_prop(*static_cast<CTxnChannelProp*>(entry->customProp)) {
  ReloadSettings();
  HandleNotification(BN_CLICKED, kUnsolicitedCheck, [this] { OnUnsolicitedClicked(); });
  TrackChanges({kLogTimeoutsCheck}, {kReceiveTimeoutEdit, kDeadTimeEdit, kKeyLengthEdit});
}

BOOL CModePage::OnInitDialog() {
  nx::kit::pages::SetSpinRange(*this, kReceiveTimeoutSpin, kMinReceiveTimeout, kMaxReceiveTimeout, kTimeSteps);
  nx::kit::pages::SetSpinRange(*this, kDeadTimeSpin, kMinDeadTime, kMaxDeadTime, kTimeSteps);
  if (auto* edit = GetDlgItemAs<CEdit>(kKeyLengthEdit)) edit->LimitText(kKeyLengthDigits);
  return CDriverSettingsPage::OnInitDialog();
}

// A channel in use keeps its keys as they are: the warning is for a length that differs from
// the stored one when the sheet's values are taken.
BOOL CModePage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  if (!IsWizardPage() && m_keyLength != m_prop.Get().keyLength) FwMessageBox(strings::kKeyLengthChanged);
  return CDriverSettingsPage::OnKillActive();
}

void CModePage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, static_cast<int>(kUnsolicitedCheck), m_unsolicited);
  DDX_Text(dx, static_cast<int>(kReceiveTimeoutEdit), m_receiveTimeout);
  DDV_MinMaxUInt(dx, m_receiveTimeout, kMinReceiveTimeout, kMaxReceiveTimeout);
  DDX_Text(dx, static_cast<int>(kDeadTimeEdit), m_deadTime);
  DDV_MinMaxUInt(dx, m_deadTime, kMinDeadTime, kMaxDeadTime);
  DDX_Text(dx, static_cast<int>(kKeyLengthEdit), m_keyLength);
  DDV_MinMaxUInt(dx, m_keyLength, 0, kMaxKeyLength);
  DDX_Check(dx, static_cast<int>(kLogTimeoutsCheck), m_logTimeouts);
}

void CModePage::ReloadSettings() {
  const TxnChannelSettings s = m_prop.Get();
  m_unsolicited = s.unsolicited;
  m_receiveTimeout = s.receiveTimeoutMs;
  m_deadTime = s.deadTimeMs;
  m_keyLength = s.keyLength;
  m_logTimeouts = s.logTimeouts;
}

void CModePage::StoreSettings() {
  m_prop.Set({.unsolicited = m_unsolicited,
              .receiveTimeoutMs = m_receiveTimeout,
              .deadTimeMs = m_deadTime,
              .keyLength = static_cast<std::uint8_t>(m_keyLength),
              .logTimeouts = m_logTimeouts});
}

void CModePage::ApplyControlRules() {
  EnableControl(kUnsolicitedCheck, IsWizardPage());
  for (const UINT id :
       {kReceiveTimeoutEdit, kReceiveTimeoutSpin, kDeadTimeEdit, kDeadTimeSpin, kKeyLengthEdit, kLogTimeoutsCheck}) {
    EnableControl(id, m_unsolicited);
  }
}

void CModePage::OnUnsolicitedClicked() {
  OnControlChanged();
  if (auto* box = GetDlgItemAs<CButton>(kUnsolicitedCheck)) m_unsolicited = box->GetCheck() == BST_CHECKED;
  ApplyControlRules();
}

bool AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CTxnChannelProp*>(entry->customProp) == nullptr) {
    return false;
  }
  new CModePage(entry);
  return true;
}

}  // namespace nx::txndrv::pages
