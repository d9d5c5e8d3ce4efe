#include "drivers/ti505/cpser/pages/addressing_page.h"

#include "drivers/ti505/cpser/pages/page_ids.h"
#include "platform/ui/data_exchange.h"

namespace nx::ti505::pages {
namespace {

// The driver's one page of the new-device wizard, between the server's pages.
constexpr UINT kWizardOrder[] = {kAddressingWizard};

}  // namespace

C505SerialAddressingPage::C505SerialAddressingPage(CDriverPageEntry* entry)
    : CSettingsObjectPage(entry, kAddressingWizard, kAddressingProperty, 0) {
  TrackChanges({kBitMsb, kBitLsb, kZeroBased, kOneBased});
}

LRESULT C505SerialAddressingPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT C505SerialAddressingPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void C505SerialAddressingPage::DoDataExchange(CDataExchange* dx) {
  int order = shown_.bitOrderLsb != 0 ? 1 : 0;
  DDX_Radio(dx, kBitMsb, order);
  shown_.bitOrderLsb = order;
  int base = shown_.bitAddressingZeroBased != 0 ? 1 : 0;
  DDX_Radio(dx, kZeroBased, base);
  shown_.bitAddressingZeroBased = base;
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<C505SerialDeviceProp*>(entry->customProp) == nullptr)
    return 0;
  // The page stores itself in the entry.
  new C505SerialAddressingPage(entry);
  return 1;
}

}  // namespace nx::ti505::pages
