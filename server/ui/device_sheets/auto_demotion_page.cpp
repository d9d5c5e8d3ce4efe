#include "common/contract/device.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "server/ui/device_sheets/device_sheet_ids.h"
#include "server/ui/device_sheets/settings_pages.h"

namespace nx::ui::devices {
namespace {

constexpr int kMinFailures = 1;
constexpr int kMaxFailures = 30;
constexpr int kMinPeriodMs = 100;
constexpr int kMaxPeriodMs = 3600000;
constexpr int kCountChars = 2;
constexpr int kPeriodChars = 7;
constexpr UINT kPeriodStep = 100;

}  // namespace

CAutoDemotionPage::CAutoDemotionPage(CDriverPropertySheet& sheet, bool wizard)
    : CDevicePropertyPage(sheet, wizard ? kAutoDemotionWizard : kAutoDemotionProperty, kHelpAutoDemotion) {}

BOOL CAutoDemotionPage::OnInitDialog() {
  CDevice& device = *GetDevice();
  m_enabled = device.GetAutoDemotionEnabled();
  m_count = device.GetAutoDemotionCount();
  m_period = device.GetAutoDemotionIntervalMS();
  m_discard = device.GetAutoDemotionDiscardWrites();
  m_countEdit.SubclassDlgItem(kDemotionCount, this);
  m_countEdit.LimitText(kCountChars);
  m_periodEdit.SubclassDlgItem(kDemotionPeriod, this);
  m_periodEdit.LimitText(kPeriodChars);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kDemotionCountSpin)) {
    spin->SetRange(kMinFailures, kMaxFailures);
    spin->SetPos(m_count);
  }
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kDemotionPeriodSpin)) {
    spin->SetRange32(kMinPeriodMs, kMaxPeriodMs);
    spin->SetPos32(m_period);
    UDACCEL accel{0, kPeriodStep};
    spin->SetAccel(1, &accel);
  }
  EnableDemotionControls();
  HandleNotification(BN_CLICKED, kDemotionEnabled, [this] {
    m_enabled = IsDlgButtonChecked(kDemotionEnabled) == BST_CHECKED;
    EnableDemotionControls();
    if (!IsWizard()) MarkModified();
  });
  if (!IsWizard()) {
    TrackChanges(EN_CHANGE, {kDemotionCount, kDemotionPeriod});
    TrackChanges(BN_CLICKED, {kDiscardWrites});
  }
  return CDevicePropertyPage::OnInitDialog();
}

void CAutoDemotionPage::EnableDemotionControls() {
  CWnd* box = GetDlgItem(kDemotionEnabled);
  for (CWnd* control = box != nullptr ? box->GetNextWindow() : nullptr; control != nullptr;
       control = control->GetNextWindow()) {
    control->EnableWindow(m_enabled ? TRUE : FALSE);
  }
}

BOOL CAutoDemotionPage::OnSetActive() {
  if (IsWizard()) ShowBackAndNext();
  return CDevicePropertyPage::OnSetActive();
}

void CAutoDemotionPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kDemotionEnabled, m_enabled);
  DDX_Text(dx, kDemotionCount, m_count);
  DDV_MinMaxInt(dx, m_count, kMinFailures, kMaxFailures);
  DDX_Text(dx, kDemotionPeriod, m_period);
  DDV_MinMaxInt(dx, m_period, kMinPeriodMs, kMaxPeriodMs);
  DDX_Check(dx, kDiscardWrites, m_discard);
  if (dx->m_bSaveAndValidate && IsWizard() && MovingForward()) Store();
}

void CAutoDemotionPage::Store() {
  CDevice& device = *GetDevice();
  device.SetAutoDemotionEnabled(m_enabled);
  device.SetAutoDemotionCount(m_count);
  device.SetAutoDemotionIntervalMS(m_period);
  device.SetAutoDemotionDiscardWrites(m_discard);
}

void CAutoDemotionPage::OnOK() {
  if (m_hWnd == nullptr) return;
  Store();
  ClearModified();
}

}  // namespace nx::ui::devices
