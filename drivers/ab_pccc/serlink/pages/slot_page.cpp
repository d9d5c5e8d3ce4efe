// Slot Configuration: the modules of slots 1 to 30 from the catalogue, or a generic module with
// the word counts the user types in a dialog of its own.
#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/serlink/models.h"
#include "drivers/ab_pccc/serlink/pages/device_pages.h"
#include "drivers/ab_pccc/serlink/pages/page_ids.h"
#include "drivers/ab_pccc/serlink/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/control_messages.h"

namespace nx::serlink::pages {

// The editor starts from the stored slots and holds the user's changes until the page stores them.
CSlotConfigPage::CSlotConfigPage(CDriverPageEntry* entry)
    : CDf1DevicePage(entry, kSlotWizard, kSlotProperty, kSlotHelp),
      m_editor(kSlotIds, strings::kSlcTexts, Prop().Get().slots) {
  HandleCommand(kAddModule, [this] { OnAdd(); });
  HandleCommand(kRemoveModule, [this] { OnRemove(); });
  HandleNotification(LBN_DBLCLK, kModuleList, [this] { OnAdd(); });
}

BOOL CSlotConfigPage::OnInitDialog() {
  const BOOL result = CDf1DevicePage::OnInitDialog();
  // The lists are filled after the base class has initialised the dialog.
  m_editor.Fill(*this);
  return result;
}

void CSlotConfigPage::OnAdd() {
  // The page is marked as changed only when the editor reports that it did something.
  if (m_editor.AddChosen(*this)) OnControlChanged();
}

void CSlotConfigPage::OnRemove() {
  if (m_editor.RemoveSelected(*this)) OnControlChanged();
}

BOOL CSlotConfigPage::OnSetActive() {
  if (!IsWizardPage()) {
    // The model is tested before the controls are touched, so a refused page changes nothing. The
    // wizard skips both this test and the lock.
    if (!IsSlcModular(Model())) return FALSE;
    const bool inUse = InUse();
    for (const UINT id : m_editor.EditControls()) EnableControl(id, !inUse);
  }
  return CDf1DevicePage::OnSetActive();
}

BOOL CSlotConfigPage::OnKillActive() {
  if (IsWizardPage()) {
    StoreChange([this](Df1DeviceSettings& s) { s.slots = m_editor.Slots(); });
  } else if (IsInitialized() && InUse() && m_editor.Slots() != Prop().Get().slots) {
    FwMessageBox(nx::framework_strings::kPageInUse);
    m_editor.Show(*this, Prop().Get().slots);
    SetModifiedFlag(FALSE);
  }
  return TRUE;
}

BOOL CSlotConfigPage::OnApply() {
  // The record keeps its slots while the device is in use.
  StoreChange([this](Df1DeviceSettings& s) { s.slots = m_editor.Slots(); });
  SetModifiedFlag(FALSE);
  return TRUE;
}

// Has to match the route by which NextAfter leads here.
LRESULT CSlotConfigPage::OnWizardBack() { return IsMicroLogix(Model()) ? kFunctionFileWizard : kProtocolWizard; }
LRESULT CSlotConfigPage::OnWizardNext() { return static_cast<LRESULT>(Entry().nextTemplate); }

}  // namespace nx::serlink::pages
