#include "drivers/ab_pccc/pcccnet/pages/channel_pages.h"

#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/pcccnet/pages/page_ids.h"
#include "platform/ui/property_sheet.h"

namespace nx::pcccnet::pages {

CChannelSetupPage::CChannelSetupPage(CDriverPageEntry* entry, bool first)
    : CDriverPropertyPage(entry, first ? kFirstChannelWizard : kSecondChannelWizard,
                          first ? kFirstChannelProperty : kSecondChannelProperty, kSetupHelp),
      m_first(first) {}

// The press is posted: the sheet is still changing pages while this page activates.
BOOL CChannelSetupPage::OnSetActive() {
  if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) {
    sheet->PostMessage(PSM_PRESSBUTTON, m_first ? PSBTN_NEXT : PSBTN_BACK);
  }
  return CDriverPropertyPage::OnSetActive();
}

// Forward past the second page, back past the first.
LRESULT CChannelSetupPage::OnWizardBack() { return m_first ? 0 : static_cast<LRESULT>(Entry().previousTemplate); }

LRESULT CChannelSetupPage::OnWizardNext() { return m_first ? static_cast<LRESULT>(Entry().nextTemplate) : 0; }

void AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index > 1) return;
  if (entry->wizard == 0) {
    entry->page = nullptr;
    return;
  }
  new CChannelSetupPage(entry, entry->index == 0);  // the page stores itself in the entry
}

}  // namespace nx::pcccnet::pages
