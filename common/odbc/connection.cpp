/*
 * Opens, uses and closes one ODBC connection whose environment and connection handles are
 * allocated in the constructor. Both Open overloads run Prepare, which closes an earlier
 * connection, checks the handles and sets the time-outs, and then pass the driver's answer through
 * Connected, which records the open state. Failures reported by the driver go through Fail or
 * FailWith, which store message and SQLSTATE and return false. Statements live only within the
 * method that makes them.
 */
#include "common/odbc/connection.h"

#include "common/odbc/diagnostics.h"
#include "common/odbc/handles.h"

namespace nx::odbc {

using detail::Ok;

// The member order matters: the connection is allocated from the environment, so it must be built
// after it and freed before it.
struct Connection::Handles {
  explicit Handles(OdbcVersion version)
      : environment(static_cast<uintptr_t>(version)), connection(SQL_HANDLE_DBC, environment.get()) {}
  detail::Environment environment;
  detail::Handle connection;
};

Connection::Connection(OdbcVersion version) : m_handles(std::make_unique<Handles>(version)) {}

// Disconnects while the handles still exist, since a connected handle cannot be freed.
Connection::~Connection() { Close(); }

void* Connection::NativeHandle() const { return m_handles->connection.get(); }

// Must run before the next call on the connection handle, because an ODBC call discards the
// records of the one before.
bool Connection::Fail() { return FailWith(FirstDiagnostic(HandleType::Connection, NativeHandle())); }

bool Connection::FailWith(Diagnostic diagnostic) {
  m_lastError = std::move(diagnostic.text);
  m_lastState = std::move(diagnostic.state);
  return false;
}

bool Connection::Prepare(uint32_t loginTimeoutSeconds) {
  // Comes before the check because Close may replace the connection handle, and a replacement that
  // could not be allocated is caught here.
  Close();
  if (!m_handles->environment.Ready() || !m_handles->connection) {
    return FailWith({{}, u"The ODBC driver manager cannot be used"});
  }
  const auto timeout = reinterpret_cast<SQLPOINTER>(uintptr_t{loginTimeoutSeconds});
  // The login time-out only has effect when set before connecting. Both results are ignored, so a
  // driver that lacks either attribute can still connect.
  SQLSetConnectAttr(NativeHandle(), SQL_ATTR_LOGIN_TIMEOUT, timeout, 0);
  SQLSetConnectAttr(NativeHandle(), SQL_ATTR_CONNECTION_TIMEOUT, timeout, 0);
  return true;
}

bool Connection::Connected(bool connected) {
  m_open = connected;
  return connected || Fail();
}

bool Connection::Open(const std::u16string& connectString, uint32_t loginTimeoutSeconds) {
  if (!Prepare(loginTimeoutSeconds)) return false;
  detail::WideArgument text(connectString);
  SQLSMALLINT written = 0;
  return Connected(Ok(SQLDriverConnectW(NativeHandle(), nullptr, text.data(), text.length(), nullptr, 0, &written,
                                        SQL_DRIVER_NOPROMPT)));
}

bool Connection::Open(const Login& login) {
  if (!Prepare(login.timeoutSeconds)) return false;
  detail::WideArgument dataSource(login.dataSource);
  detail::WideArgument user(login.user);
  detail::WideArgument password(login.password);
  return Connected(Ok(SQLConnectW(NativeHandle(), dataSource.data(), dataSource.length(), user.data(), user.length(),
                                  password.data(), password.length())));
}

void Connection::Close() {
  if (!m_open) return;
  // Cleared first, so the connection counts as closed whichever way the disconnect goes, and a
  // second Close does nothing.
  m_open = false;
  if (Ok(SQLDisconnect(NativeHandle()))) return;
  // A driver refuses to disconnect while a transaction is open, as SQLite's does after a
  // commit that failed for a full disk. The transaction is rolled back and the handle
  // replaced: a handle still connected would refuse every later open, and one that did
  // disconnect may keep attributes of the failed transaction (automatic commit off).
  SQLEndTran(SQL_HANDLE_DBC, NativeHandle(), SQL_ROLLBACK);
  SQLDisconnect(NativeHandle());
  m_handles->connection.Renew(m_handles->environment.get());
}

bool Connection::IsOpen() const { return m_open; }

bool Connection::Execute(const std::u16string& sql) {
  detail::Handle statement(SQL_HANDLE_STMT, NativeHandle());
  if (!statement) return Fail();
  SQLSetStmtAttr(statement.get(), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(uintptr_t{m_queryTimeout}), 0);
  detail::WideArgument text(sql);
  // Takes the 32-bit length, as SQL text may exceed the 32767 characters that a SQLSMALLINT holds.
  const SQLRETURN result = SQLExecDirectW(statement.get(), text.data(), text.longLength());
  // An UPDATE or DELETE that touches no row may answer SQL_NO_DATA, which is no failure.
  if (Ok(result) || result == SQL_NO_DATA) return true;
  return FailWith(FirstDiagnostic(HandleType::Statement, statement.get()));
}

bool Connection::AskServer() {
  detail::Handle statement(SQL_HANDLE_STMT, NativeHandle());
  if (!statement) return Fail();
  detail::WideArgument name(u"nx_no_such_table_");
  if (!Ok(SQLTablesW(statement.get(), nullptr, 0, nullptr, 0, name.data(), name.length(), nullptr, 0)))
    return FailWith(FirstDiagnostic(HandleType::Statement, statement.get()));
  while (Ok(SQLFetch(statement.get()))) {
  }
  return true;
}

bool Connection::BeginTransaction() {
  if (!m_open) return false;
  if (!Ok(SQLSetConnectAttr(NativeHandle(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
    return Fail();
  return true;
}

bool Connection::EndTransaction(bool commit) {
  if (!m_open) return false;
  // Must come before the switch below: turning automatic commit on commits a transaction that is
  // still open, so a rollback would come too late.
  const bool ended = FinishTransaction(commit);
  SQLSetConnectAttr(NativeHandle(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  return ended;
}

bool Connection::FinishTransaction(bool commit) {
  if (!m_open) return false;
  return Ok(SQLEndTran(SQL_HANDLE_DBC, NativeHandle(), commit ? SQL_COMMIT : SQL_ROLLBACK)) || Fail();
}

bool Connection::SupportsTransactions() {
  SQLUSMALLINT capable = SQL_TC_NONE;
  if (!m_open || !Ok(SQLGetInfo(NativeHandle(), SQL_TXN_CAPABLE, &capable, sizeof capable, nullptr))) return false;
  return capable != SQL_TC_NONE;
}

std::u16string Connection::InfoText(uint16_t infoType) {
  if (!m_open) return {};
  std::vector<SQLWCHAR> buffer(256);
  SQLSMALLINT length = 0;
  // SQLGetInfoW takes the buffer size in bytes, here 512 for 256 units, whereas SQLDataSourcesW
  // counts characters.
  if (!Ok(SQLGetInfoW(NativeHandle(), infoType, buffer.data(),
                      static_cast<SQLSMALLINT>(buffer.size() * sizeof(SQLWCHAR)), &length)))
    return {};
  return detail::FromBuffer(buffer);
}

std::u16string Connection::DbmsName() { return InfoText(SQL_DBMS_NAME); }

std::u16string Connection::IdentifierQuote() { return InfoText(SQL_IDENTIFIER_QUOTE_CHAR); }

bool Connection::SupportsProcedures() {
  const std::u16string answer = InfoText(SQL_PROCEDURES);
  return answer == u"Y" || answer == u"y";
}

bool Connection::IsReadOnly() {
  // Either sign is enough: the data source calls itself read-only, or the connection's access mode
  // is read-only. A closed connection gives false, as InfoText is then empty.
  if (InfoText(SQL_DATA_SOURCE_READ_ONLY) == u"Y") return true;
  SQLUINTEGER mode = SQL_MODE_READ_WRITE;
  return m_open && Ok(SQLGetConnectAttr(NativeHandle(), SQL_ATTR_ACCESS_MODE, &mode, 0, nullptr)) &&
         mode == SQL_MODE_READ_ONLY;
}

}  // namespace nx::odbc
