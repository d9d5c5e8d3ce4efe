#include "drivers/vallib_3/pages/driver_settings_page.h"

#include <algorithm>

#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/property_sheet.h"

BOOL CDriverSettingsPage::OnSetActive() {
  if (IsWizardPage()) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  }
  if (IsWizardPage() || IsInUse()) ReloadSettings();
  ShowSettings();
  return TRUE;
}

BOOL CDriverSettingsPage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  if (IsWizardPage() && !IsInUse()) StoreSettings();
  return TRUE;
}

BOOL CDriverSettingsPage::OnApply() {
  if (IsInUse()) {
    if (IsModified()) FwMessageBox(nx::framework_strings::kPageInUse);
    ReloadSettings();
    ShowSettings();
  } else {
    StoreSettings();
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDriverSettingsPage::ShowSettings() {
  UpdateData(FALSE);
  ApplyControlRules();
  if (!IsWizardPage() && IsInUse()) DisableAllControls();
}

void CDriverSettingsPage::TrackChanges(std::initializer_list<UINT> checkBoxes, std::initializer_list<UINT> edits,
                                       std::initializer_list<UINT> lists) {
  for (UINT id : checkBoxes) HandleNotification(BN_CLICKED, id, [this] { OnControlChanged(); });
  for (UINT id : edits) HandleNotification(EN_CHANGE, id, [this] { OnControlChanged(); });
  for (UINT id : lists) HandleNotification(CBN_SELCHANGE, id, [this] { OnControlChanged(); });
}

void CDriverSettingsPage::EnableControl(UINT id, bool enable) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
}

void CDriverSettingsPage::DisableAllControls() {
  for (CWnd* control = GetWindow(GW_CHILD); control != nullptr; control = control->GetNextWindow()) {
    control->EnableWindow(FALSE);
  }
}

LRESULT CDriverSettingsPage::WizardStep(std::span<const UINT> order, int step) const {
  const auto at = std::find(order.begin(), order.end(), GetTemplateId()) - order.begin();
  const auto target = at + step;
  if (target < 0 || target >= static_cast<std::ptrdiff_t>(order.size())) {
    return static_cast<LRESULT>(step > 0 ? Entry().nextTemplate : Entry().previousTemplate);
  }
  return static_cast<LRESULT>(order[static_cast<std::size_t>(target)]);
}
