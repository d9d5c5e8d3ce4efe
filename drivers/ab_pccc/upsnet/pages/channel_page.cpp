#include "drivers/ab_pccc/upsnet/pages/channel_page.h"

#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/upsnet/pages/page_ids.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "platform/ui/property_sheet.h"

namespace nx::upsnet::pages {
namespace {

class CUpsChannelPage final : public CDriverPropertyPage {
 public:
  explicit CUpsChannelPage(CDriverPageEntry* entry)
      : CDriverPropertyPage(entry, kChannelWizard, kChannelProperty, kChannelHelp) {}

  // Posted: the wizard is still changing pages while this one activates.
  BOOL OnSetActive() override {
    if (IsWizardPage()) {
      if (CWnd* sheet = GetParent()) sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
    }
    return CDriverPropertyPage::OnSetActive();
  }
};

}  // namespace

void AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0) return;
  new CUpsChannelPage(entry);  // the page stores itself in the entry
}

}  // namespace nx::upsnet::pages
