// The device pages' check of a query text: trimmed, it must not be empty and its first word
// must be SELECT (letter case ignored); the query is then run once on the data source.
#pragma once

#include <string>

#include "common/odbc/connect_string.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace odbclink::pages {

// The ID of the reason the text fails the word test (the empty-query or only-SELECT text),
// 0 when it passes. Blanks are spaces, tabs and line ends.
UINT QueryWordFault(const std::u16string& query);

// The word test, then one run on the data source; false with the reason in `reason`.
bool CheckQuery(const nx::odbc::Login& login, const CString& query, CString& reason);

}  // namespace odbclink::pages
