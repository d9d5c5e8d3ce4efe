#include "drivers/siemens/drv_s7_ppi/pages/master_id_page.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/siemens/drv_s7_ppi/pages/page_ids.h"
#include "drivers/siemens/drv_s7_ppi/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::s7ppi::pages {
namespace {

constexpr int kIdChars = 3;

}  // namespace

CMasterIdPage::CMasterIdPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kMasterIdWizard, kMasterIdProperty, kMasterIdHelp),
      m_prop(*static_cast<CPpiChannelProp*>(entry->customProp)),
      m_masterId(m_prop.Get().masterId) {
  HandleNotification(EN_CHANGE, kMasterId, [this] { OnControlChanged(); });
}

BOOL CMasterIdPage::OnInitDialog() {
  if (auto* edit = GetDlgItemAs<CEdit>(kMasterId)) edit->LimitText(kIdChars);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(kMasterIdSpin)) spin->SetRange32(0, kMaxStation);
  return CDriverPropertyPage::OnInitDialog();
}

void CMasterIdPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kMasterId, m_masterId);
  DDV_MinMaxInt(dx, m_masterId, 0, kMaxStation);
}

void CMasterIdPage::ShowStored() {
  m_masterId = m_prop.Get().masterId;
  SetDlgItemInt(kMasterId, static_cast<UINT>(m_masterId), FALSE);
}

BOOL CMasterIdPage::OnSetActive() {
  if (IsWizardPage()) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  } else if (InUse()) {
    ShowStored();
    for (const UINT id : {kMasterId, kMasterIdSpin}) {
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(FALSE);
    }
  }
  return CDriverPropertyPage::OnSetActive();
}

bool CMasterIdPage::IdTaken() const {
  CChannel* channel = Entry().channel;
  if (channel == nullptr) return false;
  for (int i = 0;; ++i) {
    CDevice* device = channel->GetDevice(i);
    if (device == nullptr) return false;
    if (device->GetIntId() == m_masterId) {
      FwMessageBox(strings::kMasterIdConflictsWithDevice, device->GetName());
      return true;
    }
  }
}

BOOL CMasterIdPage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  if (IdTaken()) return FALSE;
  if (IsWizardPage()) {
    Store();
  } else if (IsInitialized() && InUse() && m_masterId != m_prop.Get().masterId) {
    FwMessageBox(nx::framework_strings::kPageInUse);
    ShowStored();
  }
  return TRUE;
}

void CMasterIdPage::Store() { m_prop.Set({.masterId = m_masterId}); }  // ignored while the channel is in use

BOOL CMasterIdPage::OnApply() {
  Store();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CPpiChannelProp*>(entry->customProp) == nullptr) return;
  new CMasterIdPage(entry);  // the page stores itself in the entry
}

}  // namespace nx::s7ppi::pages
