/*
 * Wraps one ODBC statement handle: the constructor allocates it and sets the query time-out, and
 * the other methods pass it to the driver and turn return codes into plain results. Text goes out
 * through a wide-argument helper, while result columns come back as wide text, piece by piece if
 * long. When the handle could not be allocated, each method does nothing or returns its failure
 * value. Failures that pass through Fail leave the driver's message and SQLSTATE in the object
 * until a later one replaces them.
 */
#include "common/odbc/statement.h"

#include "common/odbc/bound_parameters.h"
#include "common/odbc/diagnostics.h"
#include "common/odbc/handles.h"

namespace nx::odbc {

using detail::Ok;

// Members are destroyed in reverse order, so the parameters go before the statement handle they
// were bound to.
struct Statement::Handles {
  explicit Handles(SQLHDBC connection) : statement(SQL_HANDLE_STMT, connection) {}
  detail::Handle statement;
  detail::BoundParameters parameters;
};

Statement::Statement(Connection& connection) : m_handles(std::make_unique<Handles>(connection.NativeHandle())) {
  if (!m_handles->statement) {
    // With no statement handle to ask, the reason for the failed allocation is read from the
    // connection.
    auto diagnostic = FirstDiagnostic(HandleType::Connection, connection.NativeHandle());
    m_lastError = std::move(diagnostic.text);
    m_lastState = std::move(diagnostic.state);
    return;
  }
  // ODBC takes integer attributes in the pointer argument, hence the cast. The time-out is read
  // once here, so a later change on the connection does not reach this statement.
  SQLSetStmtAttr(m_handles->statement.get(), SQL_ATTR_QUERY_TIMEOUT,
                 reinterpret_cast<SQLPOINTER>(uintptr_t{connection.GetQueryTimeout()}), 0);
}

// Defined here because the unique_ptr needs the complete Handles type to delete it.
Statement::~Statement() = default;

// Always returns false, so callers can end with `|| Fail()`. It must run before another call on
// the handle, which would replace the diagnostics. Without a handle, the constructor's error is
// kept.
bool Statement::Fail() {
  if (!m_handles->statement) return false;
  auto diagnostic = FirstDiagnostic(HandleType::Statement, m_handles->statement.get());
  m_lastError = std::move(diagnostic.text);
  m_lastState = std::move(diagnostic.state);
  return false;
}

void Statement::SetMaxRows(uint64_t rows) {
  if (m_handles->statement)
    SQLSetStmtAttr(m_handles->statement.get(), SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(SQLULEN{rows}), 0);
}

bool Statement::Prepare(const std::u16string& sql) {
  if (!m_handles->statement) return false;
  detail::WideArgument text(sql);
  return Ok(SQLPrepareW(m_handles->statement.get(), text.data(), text.longLength())) || Fail();
}

bool Statement::Execute(const std::vector<Parameter>& parameters) {
  if (!m_handles->statement) return false;
  SQLHSTMT statement = m_handles->statement.get();
  if (!Ok(m_handles->parameters.Set(statement, parameters))) return Fail();
  // SQL_NO_DATA means that an UPDATE or DELETE matched no row, which counts as a successful run.
  const SQLRETURN result = SQLExecute(statement);
  return Ok(result) || result == SQL_NO_DATA || Fail();
}

bool Statement::ExecuteDirect(const std::u16string& sql) {
  if (!m_handles->statement) return false;
  // A statement of its own: none of the markers of the prepared one.
  SQLFreeStmt(m_handles->statement.get(), SQL_RESET_PARAMS);
  // The driver has just dropped its bindings, so the stored ones are forgotten too and the next
  // Execute binds afresh.
  m_handles->parameters.Forget();
  detail::WideArgument text(sql);
  const SQLRETURN result = SQLExecDirectW(m_handles->statement.get(), text.data(), text.longLength());
  return Ok(result) || result == SQL_NO_DATA || Fail();
}

int Statement::ColumnCount() {
  SQLSMALLINT count = 0;
  if (!m_handles->statement || !Ok(SQLNumResultCols(m_handles->statement.get(), &count))) return 0;
  return count;
}

bool Statement::DescribeColumn(int column, ColumnDescription& description) {
  if (!m_handles->statement) return false;
  std::vector<SQLWCHAR> name(256);
  SQLSMALLINT nameLength = 0;
  SQLSMALLINT type = 0;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
  SQLSMALLINT nullable = 0;
  SQLRETURN result =
      SQLDescribeColW(m_handles->statement.get(), static_cast<SQLUSMALLINT>(column), name.data(),
                      static_cast<SQLSMALLINT>(name.size()), &nameLength, &type, &size, &digits, &nullable);
  // The reported length leaves out the terminator: 255 characters fit the 256-element buffer,
  // while a name of 256 needs 257 and a second call.
  if (Ok(result) && nameLength >= static_cast<SQLSMALLINT>(name.size())) {
    name.resize(static_cast<size_t>(nameLength) + 1);
    result = SQLDescribeColW(m_handles->statement.get(), static_cast<SQLUSMALLINT>(column), name.data(),
                             static_cast<SQLSMALLINT>(name.size()), &nameLength, &type, &size, &digits, &nullable);
  }
  if (!Ok(result)) return Fail();
  description = {detail::FromBuffer(name), type, size, digits};
  return true;
}

bool Statement::PrimaryKeys(const std::u16string& table) {
  if (!m_handles->statement) return false;
  detail::WideArgument name(table);
  // Only the table name is given, without catalogue or schema. The keys form an ordinary result,
  // read with Fetch and GetText.
  return Ok(SQLPrimaryKeysW(m_handles->statement.get(), nullptr, 0, nullptr, 0, name.data(), name.length())) || Fail();
}

long long Statement::RowsAffected() {
  SQLLEN rows = -1;
  if (!m_handles->statement || !Ok(SQLRowCount(m_handles->statement.get(), &rows))) return -1;
  return rows;
}

bool Statement::Fetch() {
  if (!m_handles->statement) return false;
  const SQLRETURN result = SQLFetch(m_handles->statement.get());
  // The end of the rows is no failure, so the stored error is left as it was.
  if (result == SQL_NO_DATA) return false;
  return Ok(result) || Fail();
}

bool Statement::GetText(int column, std::u16string& text, bool& isNull) {
  return GetText(column, text, isNull, std::u16string::npos);
}

bool Statement::GetText(int column, std::u16string& text, bool& isNull, size_t maxLength) {
  text.clear();
  isNull = false;
  if (!m_handles->statement) return false;
  // SQLGetData continues a long value where the previous call stopped. With 255 characters and a
  // terminator per call, a text of 600 arrives as 255, 255 and 90.
  std::vector<SQLWCHAR> buffer(256);
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN result =
        SQLGetData(m_handles->statement.get(), static_cast<SQLUSMALLINT>(column), SQL_C_WCHAR, buffer.data(),
                   static_cast<SQLLEN>(buffer.size() * sizeof(SQLWCHAR)), &indicator);
    // Nothing is left of the value; what was gathered so far is the whole text.
    if (result == SQL_NO_DATA) return true;
    if (!Ok(result)) return Fail();
    if (indicator == SQL_NULL_DATA) {
      isNull = true;
      return true;
    }
    text += detail::FromBuffer(buffer);
    // Plain success marks the last piece; success with information means the text was cut to the
    // buffer and more follows.
    if (result == SQL_SUCCESS) return true;
    if (text.size() >= maxLength) {
      text.resize(maxLength);
      return true;
    }
  }
}

void Statement::CloseCursor() {
  if (m_handles->statement) SQLFreeStmt(m_handles->statement.get(), SQL_CLOSE);
}

}  // namespace nx::odbc
