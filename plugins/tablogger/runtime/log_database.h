// A log group's connection to its data source: connects with the group's login and a
// bounded wait, reports a failing data source once per streak of failures, and wraps each
// write in a transaction where the product takes one (the connection leaves automatic commit
// at its first write and stays in manual commit until it closes).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "common/odbc/connection.h"
#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/config/data_source_kinds.h"
#include "plugins/tablogger/runtime/connection_watchdog.h"
#include "plugins/tablogger/runtime/data_source.h"

namespace nx::tablogger {

// The longest a section of calls (one write, the checks of one open) may take before its
// connection is cut: a statement's own time-out and a margin, inside the service thread's
// stop bound.
inline constexpr std::chrono::milliseconds kCallSectionBound = kQueryTimeout + std::chrono::milliseconds(2000);

// The data source login of a configured log group.
DataSourceLogin GroupLogin(const CConfigLogGroup& group);

class CLogDatabase {
 public:
  explicit CLogDatabase(const DataSourceLogin& login);

  // Opens the connection (closed first when open). On failure reports 50003 with the
  // driver's reason, once until a connection succeeds. A connection whose socket cannot be
  // told from the sockets that other components opened meanwhile is reported (50267): its
  // calls are not bounded until a later section tells it.
  bool Connect();
  void Close();
  // Bounds the calls made while the section lives: when they have not ended by then, the
  // connection is cut and the call that waits fails with the driver's communication error.
  // A connection whose socket was not told yet is looked for again first, among the sockets
  // its connect added that are still there.
  [[nodiscard]] ConnectionWatchdog::Section Bound(std::chrono::milliseconds bound);
  // Whether the last section's bound cut the connection.
  bool WasCut() { return m_watchdog.Fired(); }
  bool IsOpen() const { return m_connection.IsOpen(); }
  // A transaction for one write; false (and none begun) when closed, on SQL Server, or when
  // the driver has none.
  bool BeginTrans();
  // Commits or rolls back; true when that succeeded, and always on SQL Server. The next
  // statement begins the next transaction.
  bool EndTrans(bool commit);
  // The kind of database behind the data source name, read at the first connection.
  E_DBMSKIND GetKind() const { return m_kind; }
  const DataSourceLogin& GetLogin() const { return m_login; }
  // The driver's identifier quote and its name of the product, read at connection.
  const std::u16string& GetIdentifierQuote() const { return m_quote; }
  const std::u16string& GetProduct() const { return m_product; }
  nx::odbc::Connection& GetConnection() { return m_connection; }

 private:
  // Watches the connection's socket among those its connect added (`added`); false when it
  // cannot be told.
  bool Watch(const ConnectionWatchdog::Sockets& added);

  DataSourceLogin m_login;
  bool m_failureReported = false;
  bool m_kindKnown = false;
  // Whether the connection is in manual commit, once its first write asked.
  std::optional<bool> m_manualCommit;
  E_DBMSKIND m_kind = DBMS_UNKNOWN;
  std::u16string m_quote;
  std::u16string m_product;
  nx::odbc::Connection m_connection;
  ConnectionWatchdog m_watchdog;
  // Where the data source's server listens, and the sockets the connect added while the
  // connection's own is not told among them.
  ConnectionWatchdog::Endpoint m_endpoint;
  ConnectionWatchdog::Sockets m_untold;
};

}  // namespace nx::tablogger
