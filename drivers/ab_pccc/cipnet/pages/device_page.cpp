#include <algorithm>

#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/cipnet/pages/device_pages.h"
#include "drivers/ab_pccc/cipnet/pages/page_ids.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/property_sheet.h"

namespace nx::cipnet::pages {
namespace {

// Whether the settings of the page's property template apply to the model.
bool TemplateApplies(UINT propertyTemplate, int model) {
  switch (propertyTemplate) {
    case kLogixCommProperty:
    case kLogixOptionsProperty:
    case kLogixDatabaseProperty:
      return IsLogixModel(model);
    case kGatewayCommProperty:
      return IsPcccModel(model);
    case kSlcSlotProperty:
      return IsSlcModularModel(model);
    default:
      return true;
  }
}

}  // namespace

CLogixDevicePage::CLogixDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help)
    : CDriverPropertyPage(entry, wizardTemplate, propertyTemplate, help),
      m_prop(*static_cast<CLogixDeviceProp*>(entry->customProp)),
      m_propertyTemplate(propertyTemplate) {}

bool CLogixDevicePage::Applies() const { return TemplateApplies(m_propertyTemplate, Model()); }

BOOL CLogixDevicePage::OnInitDialog() {
  for (CWnd* control = GetWindow(GW_CHILD); control != nullptr; control = control->GetNextWindow()) {
    if (!control->IsWindowEnabled()) m_alwaysDisabled.push_back(static_cast<UINT>(control->GetDlgCtrlID()));
  }
  return CDriverPropertyPage::OnInitDialog();
}

bool CLogixDevicePage::IsAlwaysDisabled(UINT id) const {
  return std::find(m_alwaysDisabled.begin(), m_alwaysDisabled.end(), id) != m_alwaysDisabled.end();
}

void CLogixDevicePage::EnableControl(UINT id, bool enable) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
}

BOOL CLogixDevicePage::OnSetActive() {
  const bool applies = Applies();
  for (CWnd* control = GetWindow(GW_CHILD); control != nullptr; control = control->GetNextWindow()) {
    if (!IsAlwaysDisabled(static_cast<UINT>(control->GetDlgCtrlID()))) control->EnableWindow(applies ? TRUE : FALSE);
  }
  if (IsWizardPage()) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  } else if (applies && InUse()) {
    ShowInUse();
    Load(true);
    UpdateData(FALSE);
    SetModifiedFlag(FALSE);
  }
  return CDriverPropertyPage::OnSetActive();
}

BOOL CLogixDevicePage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  if (IsWizardPage()) {
    Store();
  } else if (IsInitialized() && IsModified() && InUse()) {
    if (const UINT message = LockedChange(); message != 0) {
      FwMessageBox(message);
      Load(true);
      UpdateData(FALSE);
      SetModifiedFlag(FALSE);
    }
  }
  return TRUE;
}

BOOL CLogixDevicePage::OnApply() {
  if (Applies()) Store();  // the record keeps its locked settings while the device is in use
  SetModifiedFlag(FALSE);
  return TRUE;
}

// ---- the wizard's entry and exit ----

CWizardRoutingPage::CWizardRoutingPage(CDriverPageEntry* entry, bool entryPage)
    : CLogixDevicePage(entry, entryPage ? kEntryWizard : kExitWizard, entryPage ? kEntryProperty : kExitProperty,
                       kRoutingHelp),
      m_entryPage(entryPage) {}

// The press is posted: the sheet is still changing pages while this page activates.
BOOL CWizardRoutingPage::OnSetActive() {
  const BOOL result = CLogixDevicePage::OnSetActive();
  if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) {
    sheet->PostMessage(PSM_PRESSBUTTON, m_entryPage ? PSBTN_NEXT : PSBTN_BACK);
  }
  return result;
}

LRESULT CWizardRoutingPage::OnWizardBack() {
  if (m_entryPage) return 0;
  if (IsLogixModel(Model())) return kLogixDatabaseWizard;
  return IsSlcModularModel(Model()) ? kSlcSlotWizard : kGatewayCommWizard;
}

LRESULT CWizardRoutingPage::OnWizardNext() {
  if (!m_entryPage) return 0;
  return IsLogixModel(Model()) ? kLogixCommWizard : kGatewayCommWizard;
}

// ---- the hook ----

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CLogixDeviceProp*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
    case 6:
      if (entry->wizard == 0) return 1;                  // the entry's page slot stays empty
      new CWizardRoutingPage(entry, entry->index == 0);  // the page stores itself in the entry
      return 1;
    case 1:
      new CLogixCommPage(entry);
      return 1;
    case 2:
      new CLogixOptionsPage(entry);
      return 1;
    case 3:
      new CLogixDatabasePage(entry);
      return 1;
    case 4:
      new CGatewayCommPage(entry);
      return 1;
    case 5:
      new CSlcSlotPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::cipnet::pages
