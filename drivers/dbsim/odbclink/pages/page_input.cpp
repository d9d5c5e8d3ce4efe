/*
 * Tests and converts typed text without touching a dialog or a data source, so that unusable input
 * is settled before the pages act on it.
 */
#include "drivers/dbsim/odbclink/pages/page_input.h"

#include <algorithm>
#include <string_view>

#include "drivers/dbsim/odbc_common/strings.h"
#include "platform/text/compare.h"

namespace nx::odbclink::pages {
namespace {

constexpr std::u16string_view kBlanks = u" \t\r\n";
constexpr std::u16string_view kSelect = u"select";
// More digits than any record count an int holds.
constexpr std::size_t kMaxDigits = 10;

}  // namespace

// The whole first word is compared: in "  Select a from t" it runs from position 2 to 8 and
// passes, while "selected a" fails. A text of blanks alone counts as empty.
UINT QueryWordFault(const std::u16string& query) {
  const std::size_t start = query.find_first_not_of(kBlanks);
  if (start == std::u16string::npos) return nx::odbc_common::strings::kQueryEmpty;
  const std::size_t end = query.find_first_of(kBlanks, start);
  // A query of one word has no blank after it, so the word then reaches to the end of the text.
  const std::u16string_view word =
      std::u16string_view(query).substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
  return nx::text::CompareNoCase(word, kSelect) == 0 ? 0 : nx::odbc_common::strings::kOnlySelectQueries;
}

// With a limit of 100, "0042" gives 42, "0" gives 1, "500" gives 100, and "", "-5" or "12a" give
// 100.
int RecordsToStore(const std::u16string& text, int limit) {
  const bool number = !text.empty() && text.size() <= kMaxDigits &&
                      std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  if (!number) return limit;
  // Ten digits can exceed an int (9999999999), so the sum is built in a long long and narrowed
  // after clamping.
  long long value = 0;
  for (char16_t c : text) value = value * 10 + (c - u'0');
  // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
  // requires; a limit of 0 is treated as 1 here.
  return static_cast<int>(std::clamp<long long>(value, 1, std::max(limit, 1)));
}

}  // namespace nx::odbclink::pages
