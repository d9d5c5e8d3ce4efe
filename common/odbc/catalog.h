// The driver manager's catalogues: the data sources it lists, and the tables and columns of
// a data source reached with a login. Every call allocates its own environment and
// connection and frees all it allocated before it returns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/odbc/connect_string.h"

namespace nx::odbc {

// Calls `visit` with the name and driver description of every data source, user ones first,
// in the driver manager's order, until it returns false. Names of any length are given
// whole. False when the driver manager cannot be used.
bool ForEachDataSource(const std::function<bool(const std::u16string& name, const std::u16string& description)>& visit);

// One row of a catalogue that the caller reads.
struct TableRow {
  std::u16string name;
};
struct ColumnRow {
  std::u16string table;  // the table name is a search pattern: '_' and '%' match other tables too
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
// Connects with the login and reads the column catalogue of one table, which may be
// qualified ("schema.table", "catalogue.schema.table").
CatalogResult ReadColumns(const Login& login, const std::u16string& table,
                          const std::function<void(const ColumnRow&)>& row);

// Connects with the login and reads the procedure catalogue (no filters): each name.
CatalogResult ReadProcedures(const Login& login, const std::function<void(const std::u16string&)>& name);

}  // namespace nx::odbc
