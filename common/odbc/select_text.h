// Checks of a query text that a user configured: that it is one statement that only reads,
// and which table its rows come from.
#pragma once

#include <string>

namespace nx::odbc {

// True for exactly one SELECT statement that only reads: its first word is SELECT, a ';'
// stands only at its end, every quote and comment is closed, no literal holds a backslash
// (data sources differ on whether it escapes the next quote) and no word outside quotes
// and comments belongs to a statement that changes data or settings (INTO, UPDATE, DROP,
// EXEC ...), also where a data source would run a second statement without a ';'.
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
