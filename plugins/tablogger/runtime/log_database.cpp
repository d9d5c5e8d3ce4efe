#include "plugins/tablogger/runtime/log_database.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "common/odbc/user_data_sources.h"
#include "platform/net/host_names.h"
#include "platform/text/utf.h"
#include "plugins/tablogger/config/wide_text.h"
#include "plugins/tablogger/runtime/data_source.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

constexpr UINT kMsgConnectFailed = 50003;
constexpr UINT kMsgNotWatched = 50267;

// The port a product's server listens on unless its data source names another.
uint16_t DefaultPort(E_DBMSKIND kind) {
  switch (kind) {
    case DBMS_POSTGRESQL:
      return 5432;
    case DBMS_MYSQL:
      return 3306;
    case DBMS_SQLSERVER:
      return 1433;
    case DBMS_ORACLE:
      return 1521;
    default:
      return 0;
  }
}

// Where the data source's server listens, as its settings name it (the drivers' keys for the
// server and its port); port 0 when they name no server, as for a database file.
ConnectionWatchdog::Endpoint ServerEndpoint(const CString& dataSource, E_DBMSKIND kind) {
  const std::u16string name = ToU16(dataSource);
  std::u16string server = nx::odbc::DataSourceSetting(name, u"Servername");
  if (server.empty()) server = nx::odbc::DataSourceSetting(name, u"Server");
  ConnectionWatchdog::Endpoint endpoint;
  if (server.empty()) return endpoint;
  const std::string port = nx::text::Utf16ToUtf8(nx::odbc::DataSourceSetting(name, u"Port"));
  unsigned number = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  endpoint.port = error == std::errc() && end == port.data() + port.size() && number > 0 && number <= 0xFFFF
                      ? static_cast<uint16_t>(number)
                      : DefaultPort(kind);
  // A name that does not resolve here leaves the port alone to tell the server by.
  nx::net::ResolveIPv4(nx::text::Utf16ToUtf8(server), endpoint.ipv4);
  return endpoint;
}

}  // namespace

DataSourceLogin GroupLogin(const CConfigLogGroup& group) {
  return {group.DataSource, group.User, group.Password, static_cast<uint32_t>(std::max(group.ConnectTimeoutS, 0))};
}

CLogDatabase::CLogDatabase(const DataSourceLogin& login) : m_login(login) {}

bool CLogDatabase::Connect() {
  if (!m_kindKnown) {
    m_kind = GetDbmsKind(m_login.DataSource);
    m_kindKnown = true;
  }
  // Every statement is bounded, so that a group waiting on a lock that another holds cannot
  // stall its data source's service thread for long.
  m_connection.SetQueryTimeout(static_cast<uint32_t>(std::chrono::ceil<std::chrono::seconds>(kQueryTimeout).count()));
  m_endpoint = ServerEndpoint(m_login.DataSource, m_kind);
  bool opened = false;
  bool watched = true;
  {
    // The connection's socket is one of those that the connect adds.
    std::lock_guard lock(ConnectionWatchdog::ConnectLock());
    Close();
    const ConnectionWatchdog::Sockets before = nx::net::ConnectedSockets();
    opened = m_connection.Open(
        {ToU16(m_login.DataSource), ToU16(m_login.User), ToU16(m_login.Password), m_login.ConnectTimeoutS});
    if (opened) {
      ConnectionWatchdog::Sockets added;
      for (const auto& socket : nx::net::ConnectedSockets()) {
        if (!before.contains(socket)) added.insert(socket);
      }
      watched = Watch(added);
    }
  }
  if (!watched) LogMsg(kMsgNotWatched, static_cast<const WCHAR*>(m_login.DataSource));
  if (!opened) {
    if (!m_failureReported)
      LogMsg(kMsgConnectFailed, static_cast<const WCHAR*>(m_login.DataSource), m_connection.LastError().c_str());
    m_failureReported = true;
    return false;
  }
  m_failureReported = false;
  m_quote = m_connection.IdentifierQuote();
  m_product = m_connection.DbmsName();
  return true;
}

bool CLogDatabase::Watch(const ConnectionWatchdog::Sockets& added) {
  m_untold.clear();
  // A driver without sockets (a database file) has nothing that could hang.
  if (added.empty()) return true;
  const auto own = ConnectionWatchdog::FindOwnSocket(added, m_endpoint, [this] { return m_connection.AskServer(); });
  if (!own.has_value()) {
    m_untold = added;
    return false;
  }
  m_watchdog.Watch(*own);
  return true;
}

ConnectionWatchdog::Section CLogDatabase::Bound(std::chrono::milliseconds bound) {
  if (!m_untold.empty()) {
    // Connections of other components that were opened during the connect may have ended
    // since; the connection's own socket is still there.
    const ConnectionWatchdog::Sockets connected = nx::net::ConnectedSockets();
    ConnectionWatchdog::Sockets left;
    for (const auto& socket : m_untold) {
      if (connected.contains(socket)) left.insert(socket);
    }
    Watch(left);
  }
  return ConnectionWatchdog::Section(m_watchdog, bound);
}

void CLogDatabase::Close() {
  m_manualCommit.reset();
  m_untold.clear();
  m_watchdog.Forget();
  m_connection.Close();
}

bool CLogDatabase::BeginTrans() {
  if (!m_manualCommit.has_value()) {
    m_manualCommit = m_connection.IsOpen() && m_kind != DBMS_SQLSERVER && m_connection.SupportsTransactions() &&
                     m_connection.BeginTransaction();
  }
  return *m_manualCommit;
}

bool CLogDatabase::EndTrans(bool commit) {
  if (m_kind == DBMS_SQLSERVER) return true;
  return m_connection.FinishTransaction(commit);
}

}  // namespace nx::tablogger
