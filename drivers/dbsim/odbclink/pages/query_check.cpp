/*
 * Checks a query in two stages, the word test on the text and then the data source, with the
 * reason for a failure coming from the stage that failed.
 */
#include "drivers/dbsim/odbclink/pages/query_check.h"

#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbclink/pages/page_input.h"

namespace nx::odbclink::pages {

bool CheckQuery(const nx::odbc::Login& login, const CString& query, CString& reason) {
  const std::u16string text(query, static_cast<std::size_t>(query.GetLength()));
  // A fault ID of 0 means the word test passed. Any other ID ends the check before the data source
  // is contacted.
  if (const UINT fault = QueryWordFault(text)) {
    reason = nx::odbc_common::ModuleText(fault);
    return false;
  }
  return nx::odbc_common::ValidateQuery(login, text, reason);
}

}  // namespace nx::odbclink::pages
