// What the pages ask of the driver manager before a device exists: the data sources it
// lists, and which access methods a data source offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/odbc/connect_string.h"
#include "platform/mfc/cstring.h"

namespace nx::odbc {
class Connection;
}

namespace nx::odbc_common {

// The time-out of every statement of the drivers' connections, the data logger's: a
// statement that waits for a lock of the database gives up after it.
inline constexpr uint32_t kQueryTimeoutSeconds = 4;

// Connects with the login; every statement of the connection has kQueryTimeoutSeconds.
bool OpenConnection(nx::odbc::Connection& connection, const nx::odbc::Login& login);

// The names of the data sources; false when there is none.
bool ListDataSources(std::vector<CString>& names);

// Tables are always offered; stored procedures when the data source says it has them.
// False, with the reason in `error`, when the login names no data source or the data source
// cannot be asked (nothing is offered then when it names none).
bool GetAccessMethods(const nx::odbc::Login& login, bool& tables, bool& procedures, CString& error);

// The schema as the pages offer it; each is false with the reason in `error`.
bool ListTables(const nx::odbc::Login& login, std::vector<CString>& tables, CString& error);
// Only the columns that can become tags.
bool ListColumns(const nx::odbc::Login& login, const std::u16string& table, std::vector<CString>& columns,
                 CString& error);
// The table's records, counted by reading it.
bool GetRowCount(const nx::odbc::Login& login, const std::u16string& table, bool mySql, long long& count,
                 CString& error);
bool ListProcedures(const nx::odbc::Login& login, std::vector<CString>& procedures, CString& error);
// Runs the query once; only one SELECT is run at all.
bool ValidateQuery(const nx::odbc::Login& login, const std::u16string& query, CString& error);

}  // namespace nx::odbc_common
