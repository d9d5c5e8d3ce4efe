#include "server/ui/device_sheets/identification_pages.h"

#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_messages.h"
#include "server/ui/channel_sheets/channel_page.h"
#include "server/ui/device_sheets/device_sheet_ids.h"

namespace nx::ui::devices {
namespace {

constexpr int kNumericIdChars = 5;

void FillModelList(CWnd& page, CDriver* driver) {
  auto* list = page.GetDlgItemAs<CComboBox>(kModelList);
  if (list == nullptr || driver == nullptr) return;
  for (int i = 0; i < driver->GetModelCount(); ++i) list->AddString(driver->GetModel(i)->GetName());
  list->EnableWindow(driver->GetModelCount() >= 2 ? TRUE : FALSE);
}

}  // namespace

BOOL CDevicePageBase::OnInitDialog() {
  CDevice& device = *GetDevice();
  CDriver* driver = Driver();
  FillModelList(*this, driver);
  SetDlgItemText(kChannelName, GetChannel()->GetName());
  SetDlgItemText(kDriverName, GetChannel()->GetDriverName());
  m_model = device.GetModel();
  m_name = device.GetName();
  m_enabled = device.IsEnabled();
  m_simulated = device.IsSimulated();
  m_nameEdit.Attach(*this, kNameEdit);
  EnableControl(kSimulated, driver == nullptr || driver->GetDriverInfo().dwInterfaceType != kInterfaceNoPort);
  TrackChanges(EN_CHANGE, {kNameEdit, kIdEdit});
  TrackChanges(BN_CLICKED, {kEnabled, kSimulated});
  return CDevicePropertyPage::OnInitDialog();
}

void CDevicePageBase::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kNameEdit, m_name);
  if (dx->m_bSaveAndValidate) ValidateDeviceName(dx, Sheet().GetDeviceTable(), m_name, GetDevice());
  DDX_CBString(dx, kModelList, m_model);
  DDX_Check(dx, kEnabled, m_enabled);
  DDX_Check(dx, kSimulated, m_simulated);
}

void CDevicePageBase::OnOK() {
  if (m_hWnd == nullptr) return;
  try {
    WriteIdentity();
    WriteId();
  } catch (...) {
    ReloadId();
    UpdateData(FALSE);
    throw;
  }
}

void CDevicePageBase::WriteIdentity() {
  CDevice& device = *GetDevice();
  try {
    device.SetModel(m_model);
  } catch (...) {
    MessageBoxById(kMsgModelRefused);
    m_model = device.GetModel();
    throw;
  }
  device.SetName(m_name);
  device.SetEnabled(m_enabled);
  device.SetSimulated(m_simulated);
  ClearModified();
}

CDeviceGeneralPage::CDeviceGeneralPage(CDriverPropertySheet& sheet)
    : CDevicePageBase(sheet, kStringIdProperty, kHelpDeviceIdentification) {}

BOOL CDeviceGeneralPage::OnInitDialog() {
  CDevice& device = *GetDevice();
  const CModelInfo* model = Driver() != nullptr ? Driver()->FindModel(device.GetModel()) : nullptr;
  const int most = model != nullptr ? model->GetMaxDevices() : 0;
  m_idEdit.SubclassDlgItem(kIdEdit, this);
  if (most == 0 || Sheet().HasDriverFlag(kDriverFlagNoDeviceId)) {
    m_id = channels::LoadText(kTextNoDeviceId);
    m_hasId = false;
    EnableControl(kIdEdit, false);
  } else if (most == 1) {
    m_id = model->GetDefStringID();
    EnableControl(kIdEdit, false);
  } else {
    m_id = device.GetStringId();
  }
  m_wizardButton.Attach(*this, Driver() != nullptr && Driver()->Entry().OnDeviceIDWizard != nullptr);
  HandleCommand(kIdWizardButton, [this] { OnIdWizard(); });
  const BOOL shown = CDevicePageBase::OnInitDialog();
  // After the base's handlers, which these replace: a change also says the ID anew.
  for (const auto& [code, id] : {std::pair<int, UINT>{EN_CHANGE, kIdEdit}, {CBN_SELCHANGE, kModelList}}) {
    HandleNotification(code, id, [this] {
      MarkModified();
      ShowHint();
    });
  }
  ShowHint();
  return shown;
}

void CDeviceGeneralPage::ShowHint() {
  if (!m_hasId) return;
  CString model = m_model;
  if (auto* list = GetDlgItemAs<CComboBox>(kModelList); list != nullptr && list->GetCurSel() >= 0) {
    list->GetLBText(list->GetCurSel(), model);
  }
  ShowIdHint(*this, Driver(), model);
}

void CDeviceGeneralPage::DoDataExchange(CDataExchange* dx) {
  CDevicePageBase::DoDataExchange(dx);
  DDX_Text(dx, kIdEdit, m_id);
  if (!dx->m_bSaveAndValidate || !GetDlgItem(kIdEdit)->IsWindowEnabled()) return;
  if (!GetChannel()->IsDeviceIDValid(GetDevice(), m_model, m_id, true)) dx->Fail();
}

void CDeviceGeneralPage::WriteId() {
  // The no-ID text is a caption, never the device's ID.
  if (m_hasId) GetDevice()->SetId(static_cast<const WCHAR*>(m_id));
}

void CDeviceGeneralPage::ReloadId() {
  if (m_hasId) m_id = GetDevice()->GetStringId();
}

void CDeviceGeneralPage::OnIdWizard() {
  CString id = GetDevice()->GetStringId();
  if (!CIdWizardButton::Run(*this, Sheet(), id)) return;
  m_id = id;
  UpdateData(FALSE);
  MarkModified();
}

CDeviceIdPage::CDeviceIdPage(CDriverPropertySheet& sheet)
    : CDevicePageBase(sheet, kNumericIdProperty, kHelpDeviceIdentification) {}

BOOL CDeviceIdPage::OnInitDialog() {
  CDevice& device = *GetDevice();
  const CModelInfo* model = Driver() != nullptr ? Driver()->FindModel(device.GetModel()) : nullptr;
  m_id = device.GetIntId();
  m_format = device.GetIdFormat();
  if (m_format == CDevice::kNoIdFormat && model != nullptr) m_format = model->GetNumIDFormat();
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kIdSpin); spin != nullptr && model != nullptr) {
    spin->SetRange32(model->GetMinID(), model->GetMaxID());
    spin->SetPos32(m_id);
  }
  m_idEdit.SubclassDlgItem(kIdEdit, this);
  m_idEdit.LimitText(kNumericIdChars);
  m_idEdit.SetMode(EditModeOfFormat(m_format));
  FillFormatList(*this);
  const bool fixed =
      (model != nullptr && model->GetMinID() == model->GetMaxID()) || Sheet().HasDriverFlag(kDriverFlagNoDeviceId);
  EnableControl(kIdEdit, !fixed);
  EnableControl(kIdFormat, !fixed);
  HandleNotification(CBN_SELCHANGE, kModelList, [this] { OnModelChanged(); });
  HandleNotification(CBN_SELCHANGE, kIdFormat, [this] { OnIdFormatChanged(); });
  const BOOL shown = CDevicePageBase::OnInitDialog();
  if (!fixed) ShowNumericIdHint(*this, model, m_format);
  return shown;
}

const CModelInfo* CDeviceIdPage::ShownModel() {
  auto* list = GetDlgItemAs<CComboBox>(kModelList);
  CDriver* driver = Driver();
  if (list == nullptr || driver == nullptr || list->GetCurSel() < 0) return nullptr;
  CString name;
  list->GetLBText(list->GetCurSel(), name);
  return driver->FindModel(name);
}

void CDeviceIdPage::DoDataExchange(CDataExchange* dx) {
  CDevicePageBase::DoDataExchange(dx);
  DDX_Text(dx, kIdEdit, m_id);
  if (dx->m_bSaveAndValidate) {
    if (!GetChannel()->IsDeviceIDValid(GetDevice(), m_model, m_id, true)) dx->Fail();
  } else {
    DDX_CBIndex(dx, kIdFormat, m_format);
  }
}

void CDeviceIdPage::OnModelChanged() {
  const CModelInfo* model = ShownModel();
  if (model == nullptr) return;
  auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kIdSpin);
  if (spin != nullptr) spin->SetRange32(model->GetMinID(), model->GetMaxID());
  const long shown = m_idEdit.GetValue();
  if (shown < model->GetMinID() || shown > model->GetMaxID()) {
    m_id = model->GetDefID();
    if (spin != nullptr) spin->SetPos32(m_id);
    m_idEdit.SetValue(static_cast<unsigned long>(m_id));
  }
  if (GetDlgItem(kIdEdit)->IsWindowEnabled()) ShowNumericIdHint(*this, model, m_format);
  MarkModified();
}

void CDeviceIdPage::OnIdFormatChanged() {
  if (auto* list = GetDlgItemAs<CComboBox>(kIdFormat)) m_format = list->GetCurSel();
  m_idEdit.SetMode(EditModeOfFormat(m_format));
  if (GetDlgItem(kIdEdit)->IsWindowEnabled()) ShowNumericIdHint(*this, ShownModel(), m_format);
  MarkModified();
}

void CDeviceIdPage::WriteId() {
  CDevice& device = *GetDevice();
  device.SetId(m_id);
  if (device.GetIdFormat() != m_format) {
    device.SetIdFormat(m_format);
    device.SetModified(true);
  }
}

void CDeviceIdPage::ReloadId() { m_id = GetDevice()->GetIntId(); }

}  // namespace nx::ui::devices
