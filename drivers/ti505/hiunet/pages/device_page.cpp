#include "drivers/ti505/hiunet/pages/device_page.h"

#include "drivers/ti505/hiunet/pages/page_ids.h"
#include "platform/ui/data_exchange.h"

namespace nx::ti505::tiway_pages {
namespace {

// The driver's one page of the new-device wizard, between the server's pages.
constexpr UINT kWizardOrder[] = {kDeviceWizard};

}  // namespace

CTiwayDevicePage::CTiwayDevicePage(CDriverPageEntry* entry)
    : CSettingsObjectPage(entry, kDeviceWizard, kDeviceProperty, kDeviceHelp) {
  TrackChanges({kBitOneIsMsb, kBitOneIsLsb});
}

LRESULT CTiwayDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CTiwayDevicePage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CTiwayDevicePage::DoDataExchange(CDataExchange* dx) {
  int order = shown_.bitOrder != 0 ? 1 : 0;
  DDX_Radio(dx, kBitOneIsMsb, order);
  shown_.bitOrder = order != 0 ? 1 : 0;
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CTiwayDeviceProp*>(entry->customProp) == nullptr) return 0;
  // The page stores itself in the entry.
  new CTiwayDevicePage(entry);
  return 1;
}

}  // namespace nx::ti505::tiway_pages
