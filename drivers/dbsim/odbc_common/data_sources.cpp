/*
 * Answers questions about an ODBC data source: which tables, columns and procedures it has, how
 * many rows a table holds and whether a query runs. The functions share no state; those given a
 * login connect anew on each call and return false with a displayable reason in `error`.
 * ListDataSources needs no login and reports failure by its result alone.
 */
#include "drivers/dbsim/odbc_common/data_sources.h"

#include "common/odbc/catalog.h"
#include "common/odbc/connection.h"
#include "common/odbc/recordset.h"
#include "common/odbc/select_text.h"
#include "common/odbc/statement.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/sql_names.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/dbsim/odbc_common/tag_generation.h"

namespace nx::odbc_common {
namespace {

// The outcome of a catalogue read: the failure's reason, or the text for an empty list.
bool Listed(const nx::odbc::CatalogResult& result, const std::vector<CString>& names, UINT failedId, UINT emptyId,
            CString& error) {
  // Tested before emptiness, so a failed read is not reported as an empty list. Names read before
  // the failure remain in the caller's list.
  if (!result.complete) {
    error.Format(ModuleText(failedId), result.diagnostic.c_str());
    return false;
  }
  // The list functions append and do not clear. A list that already held names would hide an empty
  // result here.
  if (names.empty()) {
    error = ModuleText(emptyId);
    return false;
  }
  return true;
}

}  // namespace

bool OpenConnection(nx::odbc::Connection& connection, const nx::odbc::Login& login) {
  // Set before Open, so that the timeout is in place before the caller can run a first statement.
  connection.SetQueryTimeout(kQueryTimeoutSeconds);
  return connection.Open(login);
}

bool ListDataSources(std::vector<CString>& names) {
  nx::odbc::ForEachDataSource([&](const std::u16string& name, const std::u16string&) {
    names.emplace_back(name.c_str());
    return true;
  });
  return !names.empty();
}

bool GetAccessMethods(const nx::odbc::Login& login, bool& tables, bool& procedures, CString& error) {
  tables = false;
  procedures = false;
  if (login.dataSource.empty()) {
    error = ModuleText(strings::kDataSourceNotConfigured);
    return false;
  }
  // Tables count as available once a data source is named. If the connection then fails, the
  // caller gets false with `tables` still true.
  tables = true;
  nx::odbc::Connection connection;
  if (!OpenConnection(connection, login)) {
    error.Format(ModuleText(strings::kAccessMethodsUnavailable), connection.LastError().c_str());
    return false;
  }
  procedures = connection.SupportsProcedures();
  return true;
}

bool ListTables(const nx::odbc::Login& login, std::vector<CString>& tables, CString& error) {
  const nx::odbc::CatalogResult result =
      nx::odbc::ReadTables(login, [&](const nx::odbc::TableRow& row) { tables.emplace_back(row.name.c_str()); });
  return Listed(result, tables, strings::kTablesUnavailable, strings::kNoTables, error);
}

bool ListColumns(const nx::odbc::Login& login, const std::u16string& table, std::vector<CString>& columns,
                 CString& error) {
  const nx::odbc::CatalogResult result = nx::odbc::ReadColumns(login, table, [&](const nx::odbc::ColumnRow& row) {
    // Columns of unsupported types are dropped, so a table made up of nothing else reports
    // kNoColumns.
    if (IsSupportedColumnType(row.sqlType)) columns.emplace_back(row.name.c_str());
  });
  return Listed(result, columns, strings::kColumnsUnavailable, strings::kNoColumns, error);
}

bool GetRowCount(const nx::odbc::Login& login, const std::u16string& table, bool mySql, long long& count,
                 CString& error) {
  count = 0;
  nx::odbc::Connection connection;
  std::u16string reason;
  if (OpenConnection(connection, login)) {
    // Needs the open connection, which supplies the quote character for identifiers. The result is
    // empty when the name cannot be written in SQL.
    const auto name = TableNameInSql(table, mySql, connection.IdentifierQuote());
    // Declared after the connection and so destroyed before it, on the early return too.
    nx::odbc::Recordset rows(connection);
    if (name && rows.Open(u"SELECT * FROM " + *name)) {
      count = static_cast<long long>(rows.RowCount());
      return true;
    }
    CString unusable;
    unusable.Format(ModuleText(strings::kNameNotUsable), table.c_str());
    // Without a usable name the recordset was not opened and has no error to tell, so the reason
    // names the table instead. It is copied because `rows` ends with this block.
    reason = name ? rows.LastError() : std::u16string(unusable, static_cast<size_t>(unusable.GetLength()));
  } else {
    reason = connection.LastError();
  }
  error.Format(ModuleText(strings::kRowCountUnavailable), reason.c_str());
  return false;
}

bool ListProcedures(const nx::odbc::Login& login, std::vector<CString>& procedures, CString& error) {
  const nx::odbc::CatalogResult result =
      nx::odbc::ReadProcedures(login, [&](const std::u16string& name) { procedures.emplace_back(name.c_str()); });
  return Listed(result, procedures, strings::kProceduresUnavailable, strings::kNoProcedures, error);
}

bool ValidateQuery(const nx::odbc::Login& login, const std::u16string& query, CString& error) {
  // Tested before connecting, because Execute below really runs the query; text that is not a
  // single SELECT must not get that far.
  if (!nx::odbc::IsSingleSelect(query)) {
    error = ModuleText(strings::kOnlySelectQueries);
    return false;
  }
  nx::odbc::Connection connection;
  if (!OpenConnection(connection, login)) {
    error = connection.LastError().c_str();
    return false;
  }
  nx::odbc::Statement statement(connection);
  // Preparing alone is not enough, as ODBC drivers may report some errors only on execution. The
  // query runs without parameters.
  if (statement.Prepare(query) && statement.Execute({})) return true;
  error = statement.LastError().c_str();
  return false;
}

}  // namespace nx::odbc_common
