// The SLC 5/05's Slot Configuration page: the modules of slots 1 to 30 from the catalogue, or
// a generic module with the word counts the user types in a dialog of its own.
#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/pcccnet/pages/device_pages.h"
#include "drivers/ab_pccc/pcccnet/pages/page_ids.h"
#include "drivers/ab_pccc/pcccnet/strings.h"
#include "platform/ui/control_messages.h"

namespace nx::pcccnet::pages {

CSlotConfigurationPage::CSlotConfigurationPage(CDriverPageEntry* entry)
    : CEthDevicePage(entry, kSlotWizard, kSlotProperty, kSlotHelp),
      m_editor(kSlcSlotIds, strings::kSlcTexts, shown_.slots) {
  HandleCommand(kAddModule, [this] { OnAdd(); });
  HandleCommand(kRemoveModule, [this] { OnRemove(); });
  HandleNotification(LBN_DBLCLK, kModuleList, [this] { OnAdd(); });
}

BOOL CSlotConfigurationPage::OnInitDialog() {
  m_editor.Fill(*this);
  return CEthDevicePage::OnInitDialog();
}

void CSlotConfigurationPage::ReloadSettings() {
  CEthDevicePage::ReloadSettings();
  if (GetSafeHwnd() != nullptr) m_editor.Show(*this, shown_.slots);
}

void CSlotConfigurationPage::OnAdd() {
  if (m_editor.AddChosen(*this)) OnControlChanged();
}

void CSlotConfigurationPage::OnRemove() {
  if (m_editor.RemoveSelected(*this)) OnControlChanged();
}

}  // namespace nx::pcccnet::pages
