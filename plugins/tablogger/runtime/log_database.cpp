#include "plugins/tablogger/runtime/log_database.h"

#include <algorithm>

#include "plugins/tablogger/config/wide_text.h"
#include "plugins/tablogger/runtime/data_source.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

constexpr UINT kMsgConnectFailed = 50003;
constexpr UINT kMsgNotWatched = 50267;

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
  bool opened = false;
  {
    // The connection's socket is one of those that the connect adds.
    std::lock_guard lock(ConnectionWatchdog::ConnectLock());
    Close();
    const ConnectionWatchdog::Sockets before = nx::net::ConnectedSockets();
    opened = m_connection.Open(
        {ToU16(m_login.DataSource), ToU16(m_login.User), ToU16(m_login.Password), m_login.ConnectTimeoutS});
    if (opened) Watch(before);
  }
  if (!opened) {
    if (!m_failureReported)
      LogMsg(kMsgConnectFailed, static_cast<const WCHAR*>(m_login.DataSource), m_connection.LastError().c_str());
    m_failureReported = true;
    return false;
  }
  m_failureReported = false;
  m_quote = m_connection.IdentifierQuote();
  return true;
}

void CLogDatabase::Watch(const ConnectionWatchdog::Sockets& before) {
  ConnectionWatchdog::Sockets added;
  for (const auto& socket : nx::net::ConnectedSockets()) {
    if (!before.contains(socket)) added.insert(socket);
  }
  // A driver without sockets (a database file) has nothing that could hang.
  if (added.empty()) return;
  const auto own = ConnectionWatchdog::FindOwnSocket(added, [this] { return m_connection.AskServer(); });
  if (own.has_value()) {
    m_watchdog.Watch(*own);
  } else {
    LogMsg(kMsgNotWatched, static_cast<const WCHAR*>(m_login.DataSource));
  }
}

void CLogDatabase::Close() {
  m_manualCommit.reset();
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
