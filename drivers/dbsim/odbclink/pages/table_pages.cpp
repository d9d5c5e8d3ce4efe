/*
 * Lets the user choose a table, the columns and record count to make tags for, and the write
 * access. The wizard spreads this over two pages, which pass the table name through the device
 * properties; the property sheet has it on one page. Columns and records apply to fixed tables, so
 * the code asks for the method before using them. Storing the generation options also requests the
 * tags. Listing another table ticks all its columns, because ticks made for one table say nothing
 * about the next.
 */
#include "drivers/dbsim/odbclink/pages/table_pages.h"

#include <algorithm>
#include <vector>

#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbclink/strings.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/property_sheet.h"

namespace nx::odbclink::pages {
namespace {

std::u16string Wide(const CString& text) { return std::u16string(text, static_cast<size_t>(text.GetLength())); }

// A missing control counts as an empty list, so callers need no null test of their own.
bool ListIsEmpty(CWnd& page, UINT id) {
  auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id));
  return list == nullptr || list->GetCount() == 0;
}

}  // namespace

// ---- The wizard's table ----

CTablePage::CTablePage(CDriverPageEntry* entry)
    : COdbcDevicePage(entry, kTableWizard, kTableWizard, kTableWizardHelp, kTableWizardHelp) {
  ReloadSettings();
}

BOOL CTablePage::OnSetActive() {
  // Fills the list when it is empty, so a failed attempt is repeated on the next activation and a
  // filled list is not fetched again.
  if (ListIsEmpty(*this, kTableList)) FillList(kTableList, nx::odbc_common::ListTables);
  COdbcDevicePage::OnSetActive();
  // The second test sees whether the filling worked; if not, Back is the only button left.
  if (ListIsEmpty(*this, kTableList)) SetWizardButtons(PSWIZB_BACK);
  return TRUE;
}

void CTablePage::DoDataExchange(CDataExchange* dx) { ExchangeChoice(dx, kTableList, m_table); }

void CTablePage::ReloadSettings() { m_table = Prop().GetTable(); }

void CTablePage::StoreSettings() { Prop().SetTable(m_table); }

// ---- The wizard's generation options ----

CGenerationPage::CGenerationPage(CDriverPageEntry* entry)
    : COdbcDevicePage(entry, kGenerationWizard, kGenerationWizard, kGenerationWizardHelp, kGenerationWizardHelp) {
  ReloadSettings();
  TrackChanges({kWriteAccessCheck}, {kRecordsEdit});
  // A click in the column list can change a tick, so it counts as an edit of the page.
  HandleNotify(NM_CLICK, kColumnList, [this](NMHDR*, LRESULT*) { OnControlChanged(); });
}

BOOL CGenerationPage::OnInitDialog() {
  m_columns.Attach(*this);
  return COdbcDevicePage::OnInitDialog();
}

// The columns are listed again only if the table differs from the one listed last. Going back and
// returning with the same table therefore keeps the user's ticks and record count; with another
// table, all columns are ticked and the count starts at the limit.
BOOL CGenerationPage::OnSetActive() {
  const bool fixed = Method() == nx::odbc_common::kFixedTable;
  const CString table = Prop().GetTable();
  if (fixed && table != m_listedTable) {
    m_columns.List(Login(), Wide(table), IsMySql(), [](const CString&) { return true; });
    m_columns.ShowRecords(m_columns.Limit());
    m_listedTable = table;
  }
  m_columns.Show(fixed);
  COdbcDevicePage::OnSetActive();
  // Marks the page as changed on every activation, even if the user touches nothing, and so
  // reverses the clearing done in OnGoingBack.
  SetModifiedFlag(TRUE);
  return TRUE;
}

void CGenerationPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, static_cast<int>(kWriteAccessCheck), m_writeAccess);
}

void CGenerationPage::ReloadSettings() { m_writeAccess = Prop().GetWriteAccess(); }

// For a dynamic table or a query, 0 records and no columns are stored, together with the write
// access.
void CGenerationPage::StoreSettings() {
  int records = 0;
  std::vector<CString> columns;
  if (Method() == nx::odbc_common::kFixedTable) {
    records = m_columns.TakeRecords();
    columns = m_columns.CheckedColumns();
  }
  Prop().SetFixedTableOptions(&records, &columns, m_writeAccess);
  RequestGeneration();
}

void CGenerationPage::OnGoingBack() {
  // The changed mark is removed only when there was a generation request to withdraw.
  if (WithdrawGeneration()) SetModifiedFlag(FALSE);
}

LRESULT CGenerationPage::NextPage() const { return kTimingWizard; }

LRESULT CGenerationPage::PreviousPage() const {
  // Queries arrive from their own page; both kinds of table share the table page.
  return Method() == nx::odbc_common::kQuery ? kQueryWizard : kTableWizard;
}

// ---- The property sheet's table settings ----

CTableSettingsPage::CTableSettingsPage(CDriverPageEntry* entry)
    : COdbcDevicePage(entry, kTableSheet, kTableSheet, kTableSheetHelp, kTableSheetHelp),
      m_tabTitle(nx::odbc_common::ModuleText(Method() == nx::odbc_common::kDynamicTable ? strings::kDynamicTableName
                                                                                        : strings::kFixedTableName)) {
  // The flag makes the sheet take the tab's caption from pszTitle. That is a bare pointer, so the
  // text lives in m_tabTitle, a member that must not change while the pointer is in use.
  m_psp.dwFlags |= PSP_USETITLE;
  m_psp.pszTitle = m_tabTitle;
  ReloadSettings();
  TrackChanges({kWriteAccessCheck}, {kRecordsEdit});
  HandleNotify(NM_CLICK, kColumnList, [this](NMHDR*, LRESULT*) { OnControlChanged(); });
  HandleNotification(CBN_SELCHANGE, kTableList, [this] { OnTableChosen(); });
}

// If the stored table is no longer offered, the first one replaces it. With "B" stored and "A" and
// "C" listed, "A" is selected and written to the device, and all its columns are ticked, since the
// stored columns were those of "B".
BOOL CTableSettingsPage::OnInitDialog() {
  m_columns.Attach(*this);
  m_hasTables = FillList(kTableList, nx::odbc_common::ListTables);
  bool chosenNow = false;
  if (m_hasTables) {
    auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kTableList));
    if (list->FindStringExact(-1, m_table) < 0) {
      list->GetLBText(0, m_table);
      Prop().SetTable(m_table);
      chosenNow = true;
    }
  }
  m_columns.Show(IsFixedTable());
  if (IsFixedTable() && m_hasTables) {
    // This runs before the base class's initialization, so the columns are in place when the
    // controls are first filled.
    m_columns.List(Login(), Wide(m_table), IsMySql(),
                   [&](const CString& column) { return chosenNow || IsStoredColumn(column); });
  }
  const BOOL result = COdbcDevicePage::OnInitDialog();
  // Enables Apply for a table that the user did not pick.
  if (chosenNow) SetModifiedFlag(TRUE);
  return result;
}

void CTableSettingsPage::DoDataExchange(CDataExchange* dx) {
  ExchangeChoice(dx, kTableList, m_table);
  DDX_Check(dx, static_cast<int>(kWriteAccessCheck), m_writeAccess);
  // A dynamic table has no record count, so its hidden controls are neither read nor filled.
  if (!IsFixedTable()) return;
  if (dx->m_bSaveAndValidate) {
    m_maxRecords = m_columns.TakeRecords();
  } else {
    m_columns.ShowRecords(m_maxRecords);
  }
}

void CTableSettingsPage::ReloadSettings() {
  m_table = Prop().GetTable();
  Prop().GetFixedTableOptions(&m_maxRecords, &m_storedColumns, &m_writeAccess);
  // The constructor also calls this method, at a time when there is no column list to tick. The
  // stored columns are read first because the ticks are set from them.
  if (IsInitialized()) m_columns.Check([this](const CString& column) { return IsStoredColumn(column); });
}

void CTableSettingsPage::StoreSettings() {
  Prop().SetTable(m_table);
  int records = 0;
  std::vector<CString> columns;
  if (IsFixedTable()) {
    records = m_columns.TakeRecords();
    columns = m_columns.CheckedColumns();
    // Keeps the members equal to what was stored, so a later data exchange or column check shows
    // the applied values.
    m_maxRecords = records;
  }
  Prop().SetFixedTableOptions(&records, &columns, m_writeAccess);
  m_storedColumns = columns;
  RequestGeneration();
}

void CTableSettingsPage::ApplyControlRules() {
  if (m_hasTables) return;
  for (UINT id : {kTableList, kWriteAccessCheck, kColumnList, kRecordsEdit, kRecordsSpin}) EnableControl(id, false);
}

bool CTableSettingsPage::IsStoredColumn(const CString& column) const {
  // Letter case is ignored, so a stored "ID" ticks a column "Id". With no stored columns nothing
  // is ticked.
  return std::any_of(m_storedColumns.begin(), m_storedColumns.end(),
                     [&](const CString& stored) { return stored.CompareNoCase(column) == 0; });
}

// Reads the name straight from the list, as m_table changes only at the next data exchange. For a
// dynamic table, marking the change is enough.
void CTableSettingsPage::OnTableChosen() {
  OnControlChanged();
  if (!IsFixedTable()) return;
  CString table;
  auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kTableList));
  // Without a selection there is no name to fetch, and the listed columns stay as they are.
  if (list == nullptr || list->GetCurSel() < 0) return;
  list->GetLBText(list->GetCurSel(), table);
  m_columns.List(Login(), Wide(table), IsMySql(), [](const CString&) { return true; });
  m_columns.ShowRecords(m_columns.Limit());
}

}  // namespace nx::odbclink::pages
