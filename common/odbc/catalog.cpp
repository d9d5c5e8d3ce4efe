/*
 * Walks the driver manager's list of data sources, and reads the table, column and procedure
 * catalogues of one data source, handing each entry to a callback. The three catalogue readers
 * share ReadCatalog and give it two lambdas: one runs the catalogue call and binds columns, the
 * other turns the bound buffers into a row. The buffers are locals of the reader captured by
 * reference, which works because ReadCatalog does all its fetching before it returns. The row
 * lambdas also reset the buffers for the next fetch.
 */
#include "common/odbc/catalog.h"

#include "common/odbc/connection.h"
#include "common/odbc/diagnostics.h"
#include "common/odbc/handles.h"

namespace nx::odbc {
namespace {

using detail::FromBuffer;
using detail::Handle;
using detail::Ok;
using detail::WideArgument;

// A catalogue's name columns are bound as 512-byte wide buffers.
constexpr SQLLEN kNameBufferBytes = 512;

// Connects, runs `call` on a new statement and hands each fetched row to `row`; the
// catalogue is complete when the fetch loop ends with SQL_NO_DATA.
template <typename Call, typename Row>
CatalogResult ReadCatalog(const Login& login, Call call, Row row) {
  CatalogResult result;
  // Under version 2 a driver reports date and time columns with the codes 9 to 11, and ReadColumns
  // passes them on in sqlType.
  Connection connection(OdbcVersion::V2);
  if (!connection.Open(login)) {
    result.diagnostic = connection.LastError();
    return result;
  }
  // Declared after the connection, so it is freed before the connection closes. When the
  // allocation fails there is no statement to ask, so the diagnostic comes from the connection.
  Handle statement(SQL_HANDLE_STMT, connection.NativeHandle());
  if (!statement) {
    result.diagnostic = ErrorText(HandleType::Connection, connection.NativeHandle());
    return result;
  }
  // The login's time-out also limits the catalogue query. The result is ignored, so a driver
  // without query time-outs is still read.
  SQLSetStmtAttr(statement.get(), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(uintptr_t{login.timeoutSeconds}),
                 0);
  if (!call(statement.get())) {
    result.diagnostic = ErrorText(HandleType::Statement, statement.get());
    return result;
  }
  for (;;) {
    const SQLRETURN fetched = SQLFetch(statement.get());
    if (fetched == SQL_NO_DATA) {
      result.complete = true;
      return result;
    }
    // Rows handed over before a failed fetch stay with the caller; only `complete` tells such a
    // partial list from a whole one.
    if (!Ok(fetched)) {
      result.diagnostic = ErrorText(HandleType::Statement, statement.get());
      return result;
    }
    row();
  }
}

}  // namespace

bool ForEachDataSource(const std::function<bool(const std::u16string&, const std::u16string&)>& visit) {
  detail::Environment environment(SQL_OV_ODBC3);
  if (!environment.Ready()) return false;
  // A name or description longer than the buffers restarts the walk with larger ones, so
  // that no name is cut.
  SQLSMALLINT capacity = 512;
  for (;;) {
    std::vector<SQLWCHAR> name(static_cast<size_t>(capacity));
    std::vector<SQLWCHAR> description(static_cast<size_t>(capacity));
    bool restart = false;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
      SQLSMALLINT nameLength = 0;
      SQLSMALLINT descriptionLength = 0;
      const SQLRETURN got = SQLDataSourcesW(environment.get(), direction, name.data(), capacity, &nameLength,
                                            description.data(), capacity, &descriptionLength);
      direction = SQL_FETCH_NEXT;
      if (!Ok(got)) return true;
      // The lengths leave out the closing NUL: 511 characters fit a capacity of 512, 512 do not,
      // and a description of 600 raises the capacity to 601.
      if (std::max(nameLength, descriptionLength) >= capacity && capacity < 0x4000) {
        capacity = static_cast<SQLSMALLINT>(std::max(nameLength, descriptionLength) + 1);
        restart = true;
        break;
      }
      // A visitor that stops the walk still gives true; false is kept for an environment that
      // could not be set up.
      if (!visit(FromBuffer(name), FromBuffer(description))) return true;
    }
    if (!restart) return true;
  }
}

CatalogResult ReadTables(const Login& login, const std::function<void(const TableRow&)>& row) {
  // 512 bytes hold 256 UTF-16 units, so a name of 255 characters fits with its NUL.
  std::vector<SQLWCHAR> name(kNameBufferBytes / sizeof(SQLWCHAR));
  SQLLEN indicator = 0;
  return ReadCatalog(
      login,
      [&](SQLHSTMT statement) {
        return Ok(SQLTablesW(statement, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0)) &&
               Ok(SQLBindCol(statement, 3, SQL_C_WCHAR, name.data(), kNameBufferBytes, &indicator));
      },
      [&] {
        row(TableRow{indicator == SQL_NULL_DATA ? std::u16string() : FromBuffer(name)});
        std::fill(name.begin(), name.end(), SQLWCHAR{0});
      });
}

CatalogResult ReadColumns(const Login& login, const std::u16string& table,
                          const std::function<void(const ColumnRow&)>& row) {
  std::vector<SQLWCHAR> owner(kNameBufferBytes / sizeof(SQLWCHAR));
  std::vector<SQLWCHAR> name(kNameBufferBytes / sizeof(SQLWCHAR));
  SQLSMALLINT type = 0;
  SQLSMALLINT length = 0;
  SQLLEN indicators[4] = {};
  const QualifiedName parts = SplitQualifiedName(table);
  WideArgument catalogName(parts.catalog);
  WideArgument schemaName(parts.schema);
  WideArgument tableName(parts.name);
  return ReadCatalog(
      login,
      [&](SQLHSTMT statement) {
        // A null catalogue or schema means no restriction, while an empty text would match only
        // tables that have none. "sales.orders" therefore searches every catalogue for schema
        // "sales". Columns 3, 4, 5 and 8 of the result are the table name, column name, data type
        // and length in bytes.
        return Ok(SQLColumnsW(statement, parts.catalog.empty() ? nullptr : catalogName.data(), catalogName.length(),
                              parts.schema.empty() ? nullptr : schemaName.data(), schemaName.length(), tableName.data(),
                              tableName.length(), nullptr, 0)) &&
               Ok(SQLBindCol(statement, 3, SQL_C_WCHAR, owner.data(), kNameBufferBytes, &indicators[3])) &&
               Ok(SQLBindCol(statement, 4, SQL_C_WCHAR, name.data(), kNameBufferBytes, &indicators[0])) &&
               Ok(SQLBindCol(statement, 5, SQL_C_SSHORT, &type, 0, &indicators[1])) &&
               Ok(SQLBindCol(statement, 8, SQL_C_SSHORT, &length, 0, &indicators[2]));
      },
      [&] {
        // The indicators are not consulted here: a NULL leaves its buffer untouched, so the resets
        // below are what make it read as empty or 0.
        row(ColumnRow{FromBuffer(owner), FromBuffer(name), type, length});
        std::fill(owner.begin(), owner.end(), SQLWCHAR{0});
        std::fill(name.begin(), name.end(), SQLWCHAR{0});
        type = 0;
        length = 0;
      });
}

CatalogResult ReadProcedures(const Login& login, const std::function<void(const std::u16string&)>& name) {
  std::vector<SQLWCHAR> text(kNameBufferBytes / sizeof(SQLWCHAR));
  SQLLEN indicator = 0;
  return ReadCatalog(
      login,
      [&](SQLHSTMT statement) {
        return Ok(SQLProceduresW(statement, nullptr, 0, nullptr, 0, nullptr, 0)) &&
               Ok(SQLBindCol(statement, 3, SQL_C_WCHAR, text.data(), kNameBufferBytes, &indicator));
      },
      [&] {
        name(indicator == SQL_NULL_DATA ? std::u16string() : FromBuffer(text));
        std::fill(text.begin(), text.end(), SQLWCHAR{0});
      });
}

}  // namespace nx::odbc
