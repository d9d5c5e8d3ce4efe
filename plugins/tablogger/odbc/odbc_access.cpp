/*
 * Reaches the driver manager through owning wrappers: an environment, a connection made in it and
 * a statement on that connection. ReadTables and ReadColumns own the row buffers and give
 * ReadCatalog two lambdas, one that issues the catalogue call and binds the buffers, and one that
 * turns them into a row after each fetch. The wrappers are locals destroyed in reverse order, so
 * the statement is freed before its connection and the connection before its environment. Listing
 * data sources needs the environment alone.
 */
#include "plugins/tablogger/odbc/odbc_access.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <vector>

namespace nx::tablogger::odbc {
namespace {

// WideArgument and FromBuffer copy unit by unit without converting, which is right only while both
// types have the same width.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide text must be UTF-16");

// A catalogue's name columns are bound as 512-byte wide buffers.
constexpr SQLLEN kNameBufferBytes = 512;

// SQL_SUCCESS_WITH_INFO counts as success, so a warning does not stop a read. SQL_NO_DATA does not
// count, so fetch loops test for it first.
bool Ok(SQLRETURN result) { return SQL_SUCCEEDED(result); }

// A text argument, zero-padded: unixODBC's wide entry points convert some arguments by a
// fixed length (a data source name by 33 characters) whatever length is passed.
class WideArgument {
 public:
  explicit WideArgument(const std::u16string& text) : m_length(static_cast<SQLSMALLINT>(text.size())) {
    m_buffer.assign(text.begin(), text.end());
    // A name of 5 characters gives a buffer of 69 that is zero from index 5 on, so a conversion of
    // 33 characters stays inside it. The length passed to the driver manager remains 5.
    m_buffer.resize(text.size() + kPadding, SQLWCHAR{0});
  }
  SQLWCHAR* data() { return m_buffer.data(); }
  SQLSMALLINT length() const { return m_length; }

 private:
  static constexpr size_t kPadding = 64;
  std::vector<SQLWCHAR> m_buffer;
  SQLSMALLINT m_length;
};

// Takes the text up to the first zero, or the whole buffer when it has none, so callers need no
// returned length.
std::u16string FromBuffer(const std::vector<SQLWCHAR>& buffer) {
  const auto end = std::find(buffer.begin(), buffer.end(), SQLWCHAR{0});
  return std::u16string(buffer.begin(), end);
}

class Handle {
 public:
  Handle(SQLSMALLINT type, SQLHANDLE parent) : m_type(type) {
    // A failed allocation leaves the null handle, which makes the bool test false and gives the
    // destructor nothing to free.
    if (!Ok(SQLAllocHandle(type, parent, &m_handle))) m_handle = SQL_NULL_HANDLE;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (m_handle != SQL_NULL_HANDLE) SQLFreeHandle(m_type, m_handle);
  }
  SQLHANDLE get() const { return m_handle; }
  explicit operator bool() const { return m_handle != SQL_NULL_HANDLE; }

 private:
  SQLSMALLINT m_type;
  SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

// An environment of an ODBC version. Under version 2, drivers report dates, times and
// timestamps with the codes 9 to 11, which the logger's column types use.
class Environment : public Handle {
 public:
  explicit Environment(uintptr_t version) : Handle(SQL_HANDLE_ENV, SQL_NULL_HANDLE) {
    // The version must be set before a connection can be allocated in the environment. The
    // attribute is an integer carried in the pointer argument, not an address.
    if (*this) m_ready = Ok(SQLSetEnvAttr(get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(version), 0));
  }
  bool Ready() const { return m_ready; }

 private:
  bool m_ready = false;
};

// A connection made with a login; disconnected before it is freed.
class Connection : public Handle {
 public:
  Connection(const Environment& environment, const Login& login, std::u16string& diagnostic)
      : Handle(SQL_HANDLE_DBC, environment.get()) {
    // Without a handle there is no record to read, so the diagnostic stays as the caller passed
    // it.
    if (!*this) return;
    // Must come before the connect, which it bounds. Zero means no time limit.
    SQLSetConnectAttr(get(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(uintptr_t{login.timeoutSeconds}), 0);
    WideArgument dataSource(login.dataSource);
    WideArgument user(login.user);
    WideArgument password(login.password);
    m_connected = Ok(SQLConnectW(get(), dataSource.data(), dataSource.length(), user.data(), user.length(),
                                 password.data(), password.length()));
    // Read at once, because the records belong to this handle and are lost when it is freed.
    if (!m_connected) diagnostic = ErrorText(HandleType::Connection, get());
  }
  ~Connection() {
    if (m_connected) SQLDisconnect(get());
  }
  bool Connected() const { return m_connected; }

 private:
  bool m_connected = false;
};

// Connects, runs `call` on a new statement and hands each fetched row to `row`; the
// catalogue is complete when the fetch loop ends with SQL_NO_DATA.
template <typename Call, typename Row>
CatalogResult ReadCatalog(const Login& login, Call call, Row row) {
  CatalogResult result;
  Environment environment(SQL_OV_ODBC2);
  if (!environment.Ready()) return result;
  Connection connection(environment, login, result.diagnostic);
  if (!connection.Connected()) return result;
  Handle statement(SQL_HANDLE_STMT, connection.get());
  if (!statement) {
    // A statement that was not allocated has no records of its own; the error is recorded on its
    // parent connection.
    result.diagnostic = ErrorText(HandleType::Connection, connection.get());
    return result;
  }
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
    // Rows handed out before a failed fetch stay with the caller, so only `complete` tells a whole
    // catalogue from a partial one.
    if (!Ok(fetched)) {
      result.diagnostic = ErrorText(HandleType::Statement, statement.get());
      return result;
    }
    // The row must be taken now, since the next fetch writes into the same bound buffers.
    row();
  }
}

}  // namespace

std::u16string ErrorText(HandleType type, void* handle) {
  // Five characters of SQLSTATE and the terminator.
  SQLWCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  std::vector<SQLWCHAR> message(SQL_MAX_MESSAGE_LENGTH + 1);
  SQLRETURN got = SQLGetDiagRecW(static_cast<SQLSMALLINT>(type), handle, 1, state, &native, message.data(),
                                 static_cast<SQLSMALLINT>(message.size()), &length);
  // A message that is cut still succeeds and reports its full length without the terminator. With
  // the first buffer of 513, a length of 512 fits, while 513 is read again into 514.
  if (Ok(got) && length >= static_cast<SQLSMALLINT>(message.size())) {
    message.resize(static_cast<size_t>(length) + 1);
    got = SQLGetDiagRecW(static_cast<SQLSMALLINT>(type), handle, 1, state, &native, message.data(),
                         static_cast<SQLSMALLINT>(message.size()), &length);
  }
  if (!Ok(got)) return u"Unknown SQL error message";
  std::u16string text = FromBuffer(message);
  std::erase(text, u'\n');
  return text;
}

bool ForEachDataSource(const std::function<bool(const std::u16string&, const std::u16string&)>& visit) {
  Environment environment(SQL_OV_ODBC3);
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
      // The end of the list and a failed call both finish the walk with true; false is kept for an
      // environment that could not be set up.
      if (!Ok(got)) return true;
      if (std::max(nameLength, descriptionLength) >= capacity && capacity < 0x4000) {
        capacity = static_cast<SQLSMALLINT>(std::max(nameLength, descriptionLength) + 1);
        restart = true;
        break;
      }
      if (!visit(FromBuffer(name), FromBuffer(description))) return true;
    }
    if (!restart) return true;
  }
}

CatalogResult ReadTables(const Login& login, const std::function<void(const TableRow&)>& row) {
  // 256 characters, so a name of up to 255 fits with its terminator. The buffer and indicator live
  // here because the statement keeps their addresses until its last fetch.
  std::vector<SQLWCHAR> name(kNameBufferBytes / sizeof(SQLWCHAR));
  SQLLEN indicator = 0;
  return ReadCatalog(
      login,
      [&](SQLHSTMT statement) {
        // Null arguments set no filter. Column 3 of the result is the table name.
        return Ok(SQLTablesW(statement, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0)) &&
               Ok(SQLBindCol(statement, 3, SQL_C_WCHAR, name.data(), kNameBufferBytes, &indicator));
      },
      [&] {
        // A null value sets only the indicator and leaves the buffer alone, so the indicator
        // decides.
        row(TableRow{indicator == SQL_NULL_DATA ? std::u16string() : FromBuffer(name)});
        std::fill(name.begin(), name.end(), SQLWCHAR{0});
      });
}

CatalogResult ReadColumns(const Login& login, const std::u16string& table,
                          const std::function<void(const ColumnRow&)>& row) {
  std::vector<SQLWCHAR> name(kNameBufferBytes / sizeof(SQLWCHAR));
  SQLSMALLINT type = 0;
  SQLSMALLINT length = 0;
  SQLLEN indicators[3] = {};
  WideArgument tableName(table);
  return ReadCatalog(
      login,
      [&](SQLHSTMT statement) {
        // Columns 4, 5 and 8 of the result are the column's name, its SQL type and its length in
        // bytes.
        return Ok(SQLColumnsW(statement, nullptr, 0, nullptr, 0, tableName.data(), tableName.length(), nullptr, 0)) &&
               Ok(SQLBindCol(statement, 4, SQL_C_WCHAR, name.data(), kNameBufferBytes, &indicators[0])) &&
               Ok(SQLBindCol(statement, 5, SQL_C_SSHORT, &type, 0, &indicators[1])) &&
               Ok(SQLBindCol(statement, 8, SQL_C_SSHORT, &length, 0, &indicators[2]));
      },
      [&] {
        row(ColumnRow{FromBuffer(name), type, length});
        // A null value leaves its variable unwritten, so all three are reset after each row. A
        // null length then reads as 0 and not as the length of the column before.
        std::fill(name.begin(), name.end(), SQLWCHAR{0});
        type = 0;
        length = 0;
      });
}

}  // namespace nx::tablogger::odbc
