#include "drivers/omron_toyopuc_toshiba/tosh_eth/pages/port_page.h"

#include "common/contract/driver_page_entry.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/pages/page_ids.h"
#include "platform/ui/data_exchange.h"

namespace nx::toshiba::eth::pages {
namespace {

constexpr int kPortCharacters = 5;
constexpr int kHighestPort = 65535;
// The driver's pages in the device wizard: this one alone, between the server's pages.
constexpr UINT kWizardOrder[] = {kPortWizard};

}  // namespace

CPortPage::CPortPage(CDriverPageEntry* entry) : CSettingsObjectPage(entry, kPortWizard, kPortProperty, kPortHelp) {
  TrackChanges({}, {kPort});
}

BOOL CPortPage::OnInitDialog() {
  kit::pages::LimitEdit(*this, kPort, kPortCharacters);
  return CSettingsObjectPage::OnInitDialog();
}

LRESULT CPortPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CPortPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CPortPage::DoDataExchange(CDataExchange* dx) {
  int port = shown_.port;
  DDX_Text(dx, static_cast<int>(kPort), port);
  DDV_MinMaxInt(dx, port, 0, kHighestPort);
  if (dx->m_bSaveAndValidate) shown_.port = static_cast<std::uint16_t>(port);
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CToshibaDeviceProps*>(entry->customProp) == nullptr) {
    return 0;
  }
  new CPortPage(entry);  // the page stores itself in the entry
  return 1;
}

}  // namespace nx::toshiba::eth::pages
