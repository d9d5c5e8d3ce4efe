// The data logger's direct use of the ODBC driver manager (unixODBC): the data sources it
// lists, a connection with a data source login, the table and column catalogues, and the
// diagnostic text of a handle. Nothing of the driver manager's headers shows here, so
// callers keep the server's own Windows-style types. Every call allocates its own
// environment and frees all it allocated before it returns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nx::tablogger::odbc {

// The four values a log group keeps for its data source.
struct Login {
  std::u16string dataSource;
  std::u16string user;
  std::u16string password;
  uint32_t timeoutSeconds = 0;
};

// ODBC handle types, as SQL_HANDLE_ENV, SQL_HANDLE_DBC and SQL_HANDLE_STMT.
enum class HandleType : int16_t { Environment = 1, Connection = 2, Statement = 3 };

// The message of the handle's first diagnostic record without line feeds, or "Unknown SQL
// error message" when there is none.
std::u16string ErrorText(HandleType type, void* handle);

// Calls `visit` with the name and driver description of every data source, user ones first,
// in the driver manager's order, until it returns false. Names of any length are given
// whole. False when the driver manager cannot be used.
bool ForEachDataSource(const std::function<bool(const std::u16string& name, const std::u16string& description)>& visit);

// One row of a catalogue that the caller reads.
struct TableRow {
  std::u16string name;
};
struct ColumnRow {
  std::u16string name;
  int16_t sqlType = 0;
  int16_t length = 0;
};

// Outcome of a catalogue read: whether it reached its end, and the driver's diagnostic
// text of the call that failed (empty when none was recorded).
struct CatalogResult {
  bool complete = false;
  std::u16string diagnostic;
};

// Connects with the login and reads the table catalogue (no filters).
CatalogResult ReadTables(const Login& login, const std::function<void(const TableRow&)>& row);
// Connects with the login and reads the column catalogue of one table.
CatalogResult ReadColumns(const Login& login, const std::u16string& table,
                          const std::function<void(const ColumnRow&)>& row);

}  // namespace nx::tablogger::odbc
