#include "server/ui/device_sheets/wizard_pages.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/ui/device_sheets/device_sheet_ids.h"
#include "server/ui/device_sheets/summary_texts.h"

namespace nx::ui::devices {
namespace {

constexpr int kNumericIdChars = 5;

}  // namespace

void SetDefaultId(CDevice& device, const CModelInfo& model) {
  if (model.GetIDType() == CModelInfo::IDTYPE_NUMERIC) {
    device.SetId(model.GetDefID());
  } else {
    device.SetId(model.GetDefStringID());
  }
}

void SetDefaultTiming(CDevice& device, const CModelInfo& model) {
  device.SetConnectTimeout(model.GetDefConnectTimeout());
  device.SetRequestTimeout(model.GetDefRequestTimeout());
  device.SetAttempts(model.GetDefAttempts());
  device.SetInterRequestDelayMS(model.GetDefInterRequestDelayMS());
}

CNewDeviceNamePage::CNewDeviceNamePage(CDriverPropertySheet& sheet)
    : CDevicePropertyPage(sheet, kNameWizard, kHelpDeviceWizardName) {}

BOOL CNewDeviceNamePage::OnInitDialog() {
  m_nameEdit.Attach(*this, kNameEdit);
  m_name = GetDevice()->GetName();
  return CDevicePropertyPage::OnInitDialog();
}

BOOL CNewDeviceNamePage::OnSetActive() {
  Sheet().SetWizardButtons(PSWIZB_NEXT);
  return CDevicePropertyPage::OnSetActive();
}

void CNewDeviceNamePage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kNameEdit, m_name);
  if (!dx->m_bSaveAndValidate) return;
  ValidateDeviceName(dx, Sheet().GetDeviceTable(), m_name, GetDevice());
  GetDevice()->SetName(m_name);
}

CNewDeviceModelPage::CNewDeviceModelPage(CDriverPropertySheet& sheet)
    : CDevicePropertyPage(sheet, kModelWizard, kHelpDeviceWizardModel) {}

BOOL CNewDeviceModelPage::OnInitDialog() {
  if (auto* list = GetDlgItemAs<CComboBox>(kModelList); list != nullptr && Driver() != nullptr) {
    for (int i = 0; i < Driver()->GetModelCount(); ++i) list->AddString(Driver()->GetModel(i)->GetName());
  }
  m_model = GetDevice()->GetModel();
  HandleNotification(CBN_SELCHANGE, kModelList, [this] {
    auto* list = GetDlgItemAs<CComboBox>(kModelList);
    if (list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), m_model);
  });
  return CDevicePropertyPage::OnInitDialog();
}

BOOL CNewDeviceModelPage::OnSetActive() {
  // The list keeps what it shows.
  ShowBackAndNext();
  return TRUE;
}

LRESULT CNewDeviceModelPage::OnWizardBack() {
  SetForward(false);
  return 0;
}

void CNewDeviceModelPage::DoDataExchange(CDataExchange* dx) {
  DDX_CBString(dx, kModelList, m_model);
  if (!dx->m_bSaveAndValidate) return;
  CDevice& device = *GetDevice();
  device.SetModel(m_model);
  if (const CModelInfo* model = Driver()->FindModel(m_model)) {
    SetDefaultId(device, *model);
    SetDefaultTiming(device, *model);
  }
}

CNewDeviceIdPage::CNewDeviceIdPage(CDriverPropertySheet& sheet)
    : CDevicePropertyPage(sheet, kNumericIdWizard, kHelpDeviceWizardId) {}

BOOL CNewDeviceIdPage::OnInitDialog() {
  m_idEdit.SubclassDlgItem(kIdEdit, this);
  m_idEdit.LimitText(kNumericIdChars);
  if (const CModelInfo* model = Sheet().GetModel()) m_format = model->GetNumIDFormat();
  m_id = GetDevice()->GetIntId();
  FillFormatList(*this);
  HandleNotification(CBN_SELCHANGE, kIdFormat, [this] {
    m_format = GetDlgItemAs<CComboBox>(kIdFormat)->GetCurSel();
    m_idEdit.SetMode(EditModeOfFormat(m_format));
    ShowNumericIdHint(*this, Sheet().GetModel(), m_format);
  });
  return CDevicePropertyPage::OnInitDialog();
}

BOOL CNewDeviceIdPage::OnSetActive() {
  // The model page may have given the device the new model's default ID since.
  m_id = GetDevice()->GetIntId();
  if (const CModelInfo* model = Sheet().GetModel()) {
    if (m_id < model->GetMinID() || m_id > model->GetMaxID()) m_id = model->GetDefID();
    if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kIdSpin)) {
      spin->SetRange32(model->GetMinID(), model->GetMaxID());
      spin->SetPos32(m_id);
    }
    EnableControl(kIdEdit, model->GetMinID() != model->GetMaxID());
  }
  m_idEdit.SetMode(EditModeOfFormat(m_format));
  ShowBackAndNext();
  const BOOL shown = CDevicePropertyPage::OnSetActive();
  ShowNumericIdHint(*this, Sheet().GetModel(), m_format);
  return shown;
}

void CNewDeviceIdPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kIdEdit, m_id);
  if (!dx->m_bSaveAndValidate) {
    DDX_CBIndex(dx, kIdFormat, m_format);
    return;
  }
  if (!MovingForward()) return;
  CDevice& device = *GetDevice();
  if (!GetChannel()->IsDeviceIDValid(&device, device.GetModel(), m_id, true)) dx->Fail();
  device.SetId(m_id);
  if (device.GetIdFormat() != m_format) {
    device.SetIdFormat(m_format);
    device.SetModified(true);
  }
}

CNewDeviceStringIdPage::CNewDeviceStringIdPage(CDriverPropertySheet& sheet)
    : CDevicePropertyPage(sheet, kStringIdWizard, kHelpDeviceWizardId) {}

BOOL CNewDeviceStringIdPage::OnInitDialog() {
  m_idEdit.SubclassDlgItem(kIdEdit, this);
  m_id = GetDevice()->GetStringId();
  m_wizardButton.Attach(*this, Driver() != nullptr && Driver()->Entry().OnDeviceIDWizard != nullptr);
  HandleCommand(kIdWizardButton, [this] { OnIdWizard(); });
  HandleNotification(EN_CHANGE, kIdEdit, [this] { ShowIdHint(*this, Driver(), Sheet().GetModelName()); });
  return CDevicePropertyPage::OnInitDialog();
}

BOOL CNewDeviceStringIdPage::OnSetActive() {
  // The model page may have given the device the new model's default ID since.
  m_id = GetDevice()->GetStringId();
  if (!GetChannel()->IsDeviceIDValid(GetDevice(), Sheet().GetModelName(), m_id, false)) {
    if (const CModelInfo* model = Sheet().GetModel()) m_id = model->GetDefStringID();
  }
  ShowBackAndNext();
  const BOOL shown = CDevicePropertyPage::OnSetActive();
  ShowIdHint(*this, Driver(), Sheet().GetModelName());
  return shown;
}

void CNewDeviceStringIdPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kIdEdit, m_id);
  if (!dx->m_bSaveAndValidate || !MovingForward()) return;
  CDevice& device = *GetDevice();
  if (!GetChannel()->IsDeviceIDValid(&device, device.GetModel(), m_id, true)) dx->Fail();
  device.SetId(static_cast<const WCHAR*>(m_id));
}

void CNewDeviceStringIdPage::OnIdWizard() {
  CString id = GetDevice()->GetStringId();
  if (!CIdWizardButton::Run(*this, Sheet(), id)) return;
  const CString previous = m_id;
  m_id = id;
  if (UpdateData(FALSE)) return;
  m_id = previous;
  UpdateData(FALSE);
}

CNewDeviceSummaryPage::CNewDeviceSummaryPage(CDriverPropertySheet& sheet)
    : CDevicePropertyPage(sheet, kSummaryWizard, kHelpDeviceWizardSummary) {}

BOOL CNewDeviceSummaryPage::OnSetActive() {
  Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  const BOOL shown = CDevicePropertyPage::OnSetActive();
  SetDlgItemText(kSummaryText, DeviceSummary(Sheet()));
  return shown;
}

BOOL CNewDeviceSummaryPage::OnWizardFinish() {
  CDevice& device = *GetDevice();
  const CModelInfo* model = Sheet().GetModel();
  CChannel& channel = *GetChannel();
  bool valid = false;
  if (model != nullptr && model->GetIDType() == CModelInfo::IDTYPE_NUMERIC) {
    valid = channel.IsDeviceIDValid(&device, device.GetModel(), device.GetIntId(), true) != 0;
  } else {
    CString id = device.GetStringId();
    valid = channel.IsDeviceIDValid(&device, device.GetModel(), id, true) != 0;
  }
  if (!valid) return FALSE;
  return Sheet().GetDeviceTable()->Add(&device) >= 0 ? TRUE : FALSE;
}

CNewDeviceBackPage::CNewDeviceBackPage(CDriverPropertySheet& sheet) : CDevicePropertyPage(sheet, kBackRouteWizard, 0) {}

BOOL CNewDeviceBackPage::OnSetActive() {
  const BOOL shown = CDevicePropertyPage::OnSetActive();
  Sheet().PostMessage(PSM_PRESSBUTTON, PSBTN_BACK, 0);
  return shown;
}

LRESULT CNewDeviceBackPage::OnWizardBack() {
  ShowBackAndNext();
  return CDevicePropertyPage::OnWizardBack();
}

}  // namespace nx::ui::devices
