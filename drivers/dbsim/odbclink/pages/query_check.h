// The device pages' check of a query text: trimmed, it must not be empty and its first word
// must be SELECT (letter case ignored); the query is then run once on the data source.
#pragma once

#include <string>

#include "common/odbc/connect_string.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::odbclink::pages {

// The word test (QueryWordFault), then one run on the data source; false with the reason in `reason`.
bool CheckQuery(const nx::odbc::Login& login, const CString& query, CString& reason);

}  // namespace nx::odbclink::pages
