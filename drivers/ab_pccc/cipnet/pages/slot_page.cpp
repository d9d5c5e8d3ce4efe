// The SLC slot page: the modules of slots 1 to 30 from the catalogue, or a generic module with
// the word counts the user types in a dialog of its own.
#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/cipnet/pages/device_pages.h"
#include "drivers/ab_pccc/cipnet/pages/page_ids.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "platform/ui/control_messages.h"

namespace nx::cipnet::pages {

CSlcSlotPage::CSlcSlotPage(CDriverPageEntry* entry)
    : CLogixDevicePage(entry, kSlcSlotWizard, kSlcSlotProperty, kSlcSlotHelp),
      m_editor(kSlcSlotIds, strings::kSlcTexts, Prop().GetSlotTable()) {
  HandleCommand(kAddModule, [this] { OnAdd(); });
  HandleCommand(kRemoveModule, [this] { OnRemove(); });
  HandleNotification(LBN_DBLCLK, kModuleList, [this] { OnAdd(); });
}

BOOL CSlcSlotPage::OnInitDialog() {
  m_editor.Fill(*this);
  return CLogixDevicePage::OnInitDialog();
}

void CSlcSlotPage::OnAdd() {
  if (m_editor.AddChosen(*this)) OnControlChanged();
}

void CSlcSlotPage::OnRemove() {
  if (m_editor.RemoveSelected(*this)) OnControlChanged();
}

void CSlcSlotPage::Load(bool) { m_editor.Show(*this, Prop().GetSlotTable()); }

void CSlcSlotPage::Store() { Prop().SetSlotTable(m_editor.Slots()); }

void CSlcSlotPage::ShowInUse() {
  for (const UINT id : m_editor.EditControls()) EnableControl(id, false);
}

UINT CSlcSlotPage::LockedChange() const {
  return m_editor.Slots() != Prop().GetSlotTable() ? nx::framework_strings::kPageInUse : 0;
}

LRESULT CSlcSlotPage::OnWizardBack() { return kGatewayCommWizard; }
LRESULT CSlcSlotPage::OnWizardNext() { return static_cast<LRESULT>(Entry().nextTemplate); }

}  // namespace nx::cipnet::pages
