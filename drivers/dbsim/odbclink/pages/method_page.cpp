/*
 * Lets the user pick the access method of a new device and steers the wizard to the matching
 * branch. The data source is asked which methods it offers when the dialog opens, and the combo
 * box is filled from the answer. Data exchange moves the choice between the list and the page's
 * member, which both the stored setting and the next page are taken from.
 */
#include "drivers/dbsim/odbclink/pages/method_page.h"

#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbclink/pages/device_page_ids.h"
#include "drivers/dbsim/odbclink/strings.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/wait_cursor.h"

namespace nx::odbclink::pages {

CMethodPage::CMethodPage(CDriverPageEntry* entry)
    : COdbcDevicePage(entry, kMethodWizard, kMethodWizard, kMethodWizardHelp, kMethodWizardHelp) {
  // A virtual call made from the base class's constructor would not reach this class's override,
  // so the settings are loaded here.
  ReloadSettings();
}

// The entries must be in the list before data exchange runs, because the exchange finds the
// current method by scanning them.
BOOL CMethodPage::OnInitDialog() {
  if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kMethodList))) {
    bool tables = false;
    bool procedures = false;
    CString error;
    bool asked = false;
    {
      // The inner scope ends the wait cursor before an error is shown to the user.
      CWaitCursor wait;
      asked = nx::odbc_common::GetAccessMethods(Login(), tables, procedures, error);
    }
    if (!asked) ShowSchemaText(error);
    // Each entry carries its method number as item data, as its position varies: without tables
    // the query is entry 0, with them it is entry 2.
    const auto add = [&](UINT nameId, int method) {
      list->SetItemData(list->AddString(nx::odbc_common::ModuleText(nameId)), static_cast<DWORD_PTR>(method));
    };
    if (tables) {
      add(strings::kFixedTableName, nx::odbc_common::kFixedTable);
      add(strings::kDynamicTableName, nx::odbc_common::kDynamicTable);
    }
    // Added even when the data source could not be asked, so the list has at least one entry to
    // select.
    add(strings::kQueryName, nx::odbc_common::kQuery);
    if (procedures) add(strings::kStoredProcedureName, nx::odbc_common::kStoredProcedure);
  }
  return COdbcDevicePage::OnInitDialog();
}

void CMethodPage::DoDataExchange(CDataExchange* dx) {
  auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kMethodList));
  if (list == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    // With nothing selected the index is -1, and the former method is kept.
    if (list->GetCurSel() >= 0) m_method = static_cast<int>(list->GetItemData(list->GetCurSel()));
    return;
  }
  int chosen = 0;
  for (int i = 0; i < list->GetCount(); ++i) {
    if (static_cast<int>(list->GetItemData(i)) == m_method) chosen = i;
  }
  list->SetCurSel(chosen);
  // Takes over the method really selected. If the device says fixed table but only the query is
  // offered, entry 0 is chosen and m_method becomes the query, so NextPage and StoreSettings agree
  // with what is on screen.
  m_method = static_cast<int>(list->GetItemData(chosen));
}

void CMethodPage::ReloadSettings() { m_method = Prop().GetAccessMethod(); }

void CMethodPage::StoreSettings() { Prop().SetAccessMethod(m_method); }

// Goes by the page's own m_method; the default branch serves fixed and dynamic tables alike.
LRESULT CMethodPage::NextPage() const {
  switch (m_method) {
    case nx::odbc_common::kQuery:
      return kQueryWizard;
    case nx::odbc_common::kStoredProcedure:
      return kProcedureWizard;
    default:
      return kTableWizard;
  }
}

}  // namespace nx::odbclink::pages
