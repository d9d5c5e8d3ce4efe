// Checks of a query text that a user configured: that it is one statement that only reads,
// and which table its rows come from.
#pragma once

#include <string>

namespace nx::odbc {

// True for exactly one SELECT statement (a trailing ';' allowed): its first word is SELECT,
// it has no further statement after a ';', no INTO clause (which would create a table) and
// every quote and comment is closed. Quoted texts and comments are skipped, so a ';' inside
// them does not count.
bool IsSingleSelect(const std::u16string& sql);

// The table of a SELECT whose rows are rows of one table: the name after its first FROM,
// without its quotes, and whether it was quoted; an empty name when the statement reads
// several tables (a ',' or JOIN after the name), groups or merges rows, or has no FROM.
struct SelectedTableName {
  std::u16string name;
  bool quoted = false;
};
SelectedTableName SelectedTable(const std::u16string& sql);

}  // namespace nx::odbc
