#include "drivers/adkoyo/ecom/pages/comm_page.h"

#include "common/contract/driver_page_entry.h"
#include "drivers/adkoyo/common/pages/tag_import_page.h"
#include "drivers/adkoyo/ecom/pages/page_ids.h"
#include "platform/ui/data_exchange.h"

namespace nx::ecom::pages {
namespace {

constexpr int kPortCharacters = 5;
constexpr int kMaxPort = 65535;

}  // namespace

CCommParametersPage::CCommParametersPage(CDriverPageEntry* entry)
    : CSettingsObjectPage(entry, kCommWizard, kCommSheet, kCommHelp) {
  TrackChanges({}, {kPortEdit});
}

BOOL CCommParametersPage::OnInitDialog() {
  m_portEdit.SubclassDlgItem(static_cast<int>(kPortEdit), this);
  m_portEdit.LimitText(kPortCharacters);
  return CSettingsObjectPage::OnInitDialog();
}

BOOL CCommParametersPage::OnSetActive() {
  adkoyo::pages::AskForBackAndNext(*this);
  return CSettingsObjectPage::OnSetActive();
}

void CCommParametersPage::DoDataExchange(CDataExchange* dx) {
  int port = shown_.port;
  DDX_Text(dx, static_cast<int>(kPortEdit), port);
  DDV_MinMaxInt(dx, port, 0, kMaxPort);
  if (dx->m_bSaveAndValidate) shown_.port = static_cast<std::uint16_t>(port);
}

LRESULT CCommParametersPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CCommParametersPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CEcomDeviceProp*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CCommParametersPage(entry);  // the page stores itself in the entry
      return 1;
    case 1:
      return adkoyo::pages::AssignTagImportPage(entry, kImportPage);
    default:
      return 0;
  }
}

}  // namespace nx::ecom::pages
