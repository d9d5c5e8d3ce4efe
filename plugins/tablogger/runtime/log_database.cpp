#include "plugins/tablogger/runtime/log_database.h"

#include <algorithm>

#include "plugins/tablogger/config/wide_text.h"
#include "plugins/tablogger/runtime/data_source.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

constexpr UINT kMsgConnectFailed = 50003;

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
    // The connection's socket is the one that the connect adds.
    std::lock_guard lock(ConnectionWatchdog::ConnectLock());
    Close();
    const ConnectionWatchdog::Sockets before = nx::net::ConnectedSockets();
    opened = m_connection.Open(
        {ToU16(m_login.DataSource), ToU16(m_login.User), ToU16(m_login.Password), m_login.ConnectTimeoutS});
    if (opened) m_watchdog.Adopt(before, nx::net::ConnectedSockets());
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

void CLogDatabase::Close() {
  m_watchdog.Forget();
  m_connection.Close();
}

bool CLogDatabase::BeginTrans() {
  if (!m_connection.IsOpen() || m_kind == DBMS_SQLSERVER || !m_connection.SupportsTransactions()) return false;
  return m_connection.BeginTransaction();
}

bool CLogDatabase::EndTrans(bool commit) {
  if (m_kind == DBMS_SQLSERVER) return true;
  return m_connection.EndTransaction(commit);
}

}  // namespace nx::tablogger
