// Data sources of a test: the driver manager's ini files (odbcinst.ini with the PostgreSQL
// (psqlODBC) and SQLite drivers, a system odbc.ini and a user one) in a folder of the test's
// own, named by ODBCSYSINI and ODBCINI for the whole process (the driver manager reads no
// other); and a private PostgreSQL 15 server on a free loopback port.
#pragma once

#include <string>

#include "tests/support/temp_folder.h"

namespace nx::test {

void UseOdbcIni(const TempFolder& folder, const std::string& systemDataSources, const std::string& userDataSources);

// Whether the server flushes its commits to disk (fsync), as a user's does, or leaves that
// to the system for speed: the tests' servers hold nothing worth a machine crash.
enum class Durability { kFlushed, kUnflushed };

// A PostgreSQL cluster in a folder of its own, owned by the postgres user (the server
// refuses root), with the database "nexdb"; stopped and removed with the object.
class PostgresServer {
 public:
  explicit PostgresServer(Durability durability = Durability::kUnflushed);
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // False when the cluster could not be made or started (see the logs in Folder()).
  bool Started() const { return m_started; }
  const std::string& Port() const { return m_port; }
  // An odbc.ini section of a data source on nexdb.
  std::string DataSourceSection(const std::string& name) const;
  // Runs SQL through psql on nexdb; the output of the query, unaligned, without headers.
  std::string Query(const std::string& sql) const;
  // Kills the server's processes at once (SIGKILL to the postmaster), as a crash would.
  void Kill();
  bool Start();
  // Restarts the server as its administrator does (pg_ctl restart -m fast): its sessions are
  // ended and it answers again on the same port. False when it did not come back.
  bool Restart();
  const TempFolder& Folder() const { return m_folder; }

 private:
  TempFolder m_folder;
  std::string m_port;
  Durability m_durability;
  bool m_started = false;
};

}  // namespace nx::test
