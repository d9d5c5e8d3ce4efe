#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "server/ui/channel_sheets/channel_page.h"
#include "server/ui/device_sheets/device_sheet_ids.h"
#include "server/ui/device_sheets/settings_pages.h"

namespace nx::ui::devices {
namespace {

struct TimingEdit {
  UINT edit;
  int chars;
};
constexpr TimingEdit kTimingEdits[] = {
    {kConnectTimeout, 2}, {kRequestTimeout, 5}, {kAttempts, 2}, {kInterRequestDelay, 6}};
constexpr UINT kRequestTimeoutStep = 100;
constexpr UINT kDelayStep = 10;

CSpinButtonCtrl* Spin(CWnd& page, UINT id) { return page.GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(id)); }

void SetStep(CSpinButtonCtrl& spin, UINT step) {
  UDACCEL accel{0, step};
  spin.SetAccel(1, &accel);
}

}  // namespace

CTimingPage::CTimingPage(CDriverPropertySheet& sheet, bool wizard)
    : CDevicePropertyPage(sheet, wizard ? kTimingWizard : kTimingProperty, kHelpTiming) {}

void CTimingPage::Load() {
  CDevice& device = *GetDevice();
  m_connectTimeout = device.GetConnectTimeout();
  m_requestTimeout = device.GetRequestTimeout();
  m_attempts = device.GetAttempts();
  m_delay = device.GetInterRequestDelayMS();
}

BOOL CTimingPage::OnInitDialog() {
  Load();
  EnableControl(kConnectTimeout, Sheet().UsesEncapsulationPort() || Sheet().HasDriverFlag(kDriverFlagConnectTimeout));
  EnableControl(kInterRequestDelay, Sheet().HasDriverFlag(kDriverFlagInterRequestDelay));
  for (std::size_t i = 0; i < std::size(kTimingEdits); ++i) {
    m_edits[i].SubclassDlgItem(kTimingEdits[i].edit, this);
    m_edits[i].LimitText(kTimingEdits[i].chars);
  }
  if (!IsWizard()) TrackChanges(EN_CHANGE, {kConnectTimeout, kRequestTimeout, kAttempts, kInterRequestDelay});
  return CDevicePropertyPage::OnInitDialog();
}

BOOL CTimingPage::OnSetActive() {
  // In the wizard the model page may have given the device the new model's defaults since.
  if (IsWizard()) Load();
  // The ranges follow the model chosen now, which may have changed since the page was shown.
  if (const CModelInfo* model = Sheet().GetModel()) {
    if (CSpinButtonCtrl* spin = Spin(*this, kConnectTimeoutSpin)) {
      spin->SetRange(static_cast<short>(model->GetMinConnectTimeout()),
                     static_cast<short>(model->GetMaxConnectTimeout()));
      spin->SetPos(m_connectTimeout);
    }
    if (CSpinButtonCtrl* spin = Spin(*this, kRequestTimeoutSpin)) {
      spin->SetRange(static_cast<short>(model->GetMinRequestTimeout()),
                     static_cast<short>(model->GetMaxRequestTimeout()));
      spin->SetPos(m_requestTimeout);
      SetStep(*spin, kRequestTimeoutStep);
    }
    if (CSpinButtonCtrl* spin = Spin(*this, kAttemptsSpin)) {
      spin->SetRange(static_cast<short>(model->GetMinAttempts()), static_cast<short>(model->GetMaxAttempts()));
      spin->SetPos(m_attempts);
    }
    if (CSpinButtonCtrl* spin = Spin(*this, kInterRequestDelaySpin)) {
      spin->SetRange32(model->GetMinInterRequestDelayMS(), model->GetMaxInterRequestDelayMS());
      spin->SetPos(m_delay);
      SetStep(*spin, kDelayStep);
    }
  }
  if (IsWizard()) {
    ShowBackAndNext();
  } else {
    // The up-down control holds 16 bits; the edit shows the whole delay.
    SetDlgItemText(kInterRequestDelay, channels::Number(m_delay));
  }
  return CDevicePropertyPage::OnSetActive();
}

void CTimingPage::DoDataExchange(CDataExchange* dx) {
  const bool checks = dx->m_bSaveAndValidate && (!IsWizard() || MovingForward());
  if (dx->m_bSaveAndValidate && !checks) return;
  const CModelInfo* model = checks ? Sheet().GetModel() : nullptr;
  DDX_Text(dx, kConnectTimeout, m_connectTimeout);
  if (model != nullptr) {
    DDV_MinMaxInt(dx, m_connectTimeout, model->GetMinConnectTimeout(), model->GetMaxConnectTimeout());
  }
  DDX_Text(dx, kRequestTimeout, m_requestTimeout);
  if (model != nullptr) {
    DDV_MinMaxInt(dx, m_requestTimeout, model->GetMinRequestTimeout(), model->GetMaxRequestTimeout());
  }
  DDX_Text(dx, kAttempts, m_attempts);
  if (model != nullptr) DDV_MinMaxInt(dx, m_attempts, model->GetMinAttempts(), model->GetMaxAttempts());
  DDX_Text(dx, kInterRequestDelay, m_delay);
  if (model != nullptr) {
    DDV_MinMaxInt(dx, m_delay, model->GetMinInterRequestDelayMS(), model->GetMaxInterRequestDelayMS());
  }
  if (checks && IsWizard()) Store();
}

void CTimingPage::Store() {
  CDevice& device = *GetDevice();
  device.SetConnectTimeout(m_connectTimeout);
  device.SetRequestTimeout(m_requestTimeout);
  device.SetAttempts(m_attempts);
  device.SetInterRequestDelayMS(m_delay);
}

void CTimingPage::OnOK() {
  if (m_hWnd == nullptr) return;
  Store();
  ClearModified();
}

}  // namespace nx::ui::devices
