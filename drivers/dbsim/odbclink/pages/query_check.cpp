#include "drivers/dbsim/odbclink/pages/query_check.h"

#include <string_view>

#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "platform/text/compare.h"

namespace odbclink::pages {
namespace {

constexpr std::u16string_view kBlanks = u" \t\r\n";
constexpr std::u16string_view kSelect = u"select";

}  // namespace

UINT QueryWordFault(const std::u16string& query) {
  const std::size_t start = query.find_first_not_of(kBlanks);
  if (start == std::u16string::npos) return odbc::strings::kQueryEmpty;
  const std::size_t end = query.find_first_of(kBlanks, start);
  const std::u16string_view word =
      std::u16string_view(query).substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
  return nx::text::CompareNoCase(word, kSelect) == 0 ? 0 : odbc::strings::kOnlySelectQueries;
}

bool CheckQuery(const nx::odbc::Login& login, const CString& query, CString& reason) {
  const std::u16string text(query, static_cast<std::size_t>(query.GetLength()));
  if (const UINT fault = QueryWordFault(text)) {
    reason = odbc::ModuleText(fault);
    return false;
  }
  return odbc::ValidateQuery(login, text, reason);
}

}  // namespace odbclink::pages
