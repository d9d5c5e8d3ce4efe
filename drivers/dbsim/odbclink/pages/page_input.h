// What the device pages read from the texts a user types: the query's first word and the
// number of records to generate.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace nx::odbclink::pages {

// The ID of the reason the query fails the word test (the empty-query or only-SELECT text),
// 0 when, trimmed, its first word is SELECT (letter case ignored). Blanks are spaces, tabs
// and line ends.
UINT QueryWordFault(const std::u16string& query);

// The number of records to store from the edit's text: the number, at most `limit` (a
// text that is no number gives `limit`), at least 1.
int RecordsToStore(const std::u16string& text, int limit);

}  // namespace nx::odbclink::pages
