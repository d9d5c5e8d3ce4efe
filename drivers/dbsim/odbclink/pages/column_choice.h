// The controls of a page that choose what a fixed-table device generates: the table's
// columns as a list with check boxes and the number of records to generate, a numeric edit
// with a spin whose upper limit is the table's record count.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/odbc/connect_string.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/numeric_edit.h"

class CWnd;

namespace nx::odbclink::pages {

class ColumnChoice {
 public:
  // Takes over the page's controls (after they were made).
  void Attach(CWnd& page);

  // Lists the table's supported columns, each checked where `checked` says, and makes its
  // record count (at least 1) the records' upper limit; texts of failures are shown.
  void List(const nx::odbc::Login& login, const std::u16string& table, bool mySql,
            const std::function<bool(const CString& column)>& checked);
  // Checks the listed columns again where `checked` says.
  void Check(const std::function<bool(const CString& column)>& checked);
  std::vector<CString> CheckedColumns() const;

  int Limit() const { return m_limit; }
  void ShowRecords(int records);
  // The records to store, also shown in the edit.
  int TakeRecords();

  // Shows or hides the columns, the records and their labels.
  void Show(bool show);

 private:
  CWnd* m_page = nullptr;
  CNumericEdit m_recordsEdit;
  int m_limit = 1;
};

}  // namespace nx::odbclink::pages
