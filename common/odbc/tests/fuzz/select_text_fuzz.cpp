// Configured queries: the checks read any text without reading outside it; a text accepted
// as one SELECT is refused once a further statement follows it, and the table named for a
// SELECT is a piece of its text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/odbc/select_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string sql;
  for (size_t i = 0; i + 1 < size; i += 2) sql.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  if (nx::odbc::IsSingleSelect(sql)) Check(!nx::odbc::IsSingleSelect(sql + u"\n; DROP TABLE x"));
  const nx::odbc::SelectedTableName table = nx::odbc::SelectedTable(sql);
  if (!table.name.empty() && !table.quoted) Check(sql.find(table.name) != std::u16string::npos);
  return 0;
}
