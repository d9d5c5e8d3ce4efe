/*
 * Runs the column list and the record count of a page, looking up the list and spin by id each
 * time they are needed. Attach must come before the other methods that touch controls, because
 * they use the stored page pointer without a check. List asks the data source for columns and row
 * count, fills the list and sets the limit; CheckedColumns and TakeRecords then read the user's
 * choice back.
 */
#include "drivers/dbsim/odbclink/pages/column_choice.h"

#include <algorithm>
#include <limits>

#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbclink/pages/device_page.h"
#include "drivers/dbsim/odbclink/pages/device_page_ids.h"
#include "drivers/dbsim/odbclink/pages/page_input.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/wait_cursor.h"

namespace nx::odbclink::pages {
namespace {

constexpr int kColumnWidth = 200;
// The row count is a long long, while the limit and the spin's range are int.
constexpr long long kMaxRecordLimit = std::numeric_limits<int>::max();

}  // namespace

void ColumnChoice::Attach(CWnd& page) {
  m_page = &page;
  m_recordsEdit.SubclassDlgItem(static_cast<int>(kRecordsEdit), &page);
  if (auto* list = page.GetDlgItemAs<CListCtrl>(static_cast<int>(kColumnList))) {
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES);
    list->InsertColumn(0, u"", LVCFMT_LEFT, kColumnWidth);
  }
  // Until List has run, the limit is 1 and the spin can only show 1.
  if (auto* spin = page.GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kRecordsSpin))) spin->SetRange32(1, m_limit);
}

void ColumnChoice::List(const nx::odbc::Login& login, const std::u16string& table, bool mySql,
                        const std::function<bool(const CString& column)>& checked) {
  auto* list = m_page->GetDlgItemAs<CListCtrl>(static_cast<int>(kColumnList));
  if (list == nullptr) return;
  list->DeleteAllItems();
  std::vector<CString> columns;
  long long count = 0;
  CString error;
  {
    CWaitCursor wait;
    // The two questions fail independently: each shows its own text, and the list and limit are
    // still set from what was obtained.
    if (!nx::odbc_common::ListColumns(login, table, columns, error)) ShowSchemaText(error);
    if (!nx::odbc_common::GetRowCount(login, table, mySql, count, error)) ShowSchemaText(error);
  }
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) list->InsertItem(i, columns[static_cast<size_t>(i)]);
  // Has to follow the insertion, since Check reads each column's name back from the list.
  Check(checked);
  // An empty table still gives a limit of 1, 250 rows give 250, and 3000000000 rows give
  // 2147483647. The number in the edit is not changed here; TakeRecords applies the new limit.
  m_limit = static_cast<int>(std::clamp<long long>(count, 1, kMaxRecordLimit));
  if (auto* spin = m_page->GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kRecordsSpin))) spin->SetRange32(1, m_limit);
}

void ColumnChoice::Check(const std::function<bool(const CString& column)>& checked) {
  auto* list = m_page->GetDlgItemAs<CListCtrl>(static_cast<int>(kColumnList));
  if (list == nullptr) return;
  // Sets every box, also to unchecked, so ticks the user made before are replaced.
  for (int i = 0; i < list->GetItemCount(); ++i) list->SetCheck(i, checked(list->GetItemText(i, 0)) ? TRUE : FALSE);
}

// Names come in list order. The result is empty when nothing is checked or the page has no list.
std::vector<CString> ColumnChoice::CheckedColumns() const {
  std::vector<CString> columns;
  auto* list = m_page->GetDlgItemAs<CListCtrl>(static_cast<int>(kColumnList));
  if (list == nullptr) return columns;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    if (list->GetCheck(i)) columns.push_back(list->GetItemText(i, 0));
  }
  return columns;
}

void ColumnChoice::ShowRecords(int records) {
  // A negative number is shown as 0; cast to unsigned long it would become a huge value.
  m_recordsEdit.SetValue(static_cast<unsigned long>(std::max(records, 0)));
}

int ColumnChoice::TakeRecords() {
  CString text;
  m_recordsEdit.GetWindowText(text);
  const int records = RecordsToStore(std::u16string(text, static_cast<size_t>(text.GetLength())), m_limit);
  // Writes the number back so that the edit shows what is stored, even where it differs from what
  // was typed.
  ShowRecords(records);
  return records;
}

void ColumnChoice::Show(bool show) {
  for (UINT id : {kColumnsLabel, kColumnList, kRecordsLabel, kRecordsEdit, kRecordsSpin}) {
    // A control that the page's template lacks is skipped.
    if (CWnd* control = m_page->GetDlgItem(static_cast<int>(id))) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

}  // namespace nx::odbclink::pages
