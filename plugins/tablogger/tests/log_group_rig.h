// A log group run against real data sources with the tests' logger host: the data sources
// (SQLite files and a private PostgreSQL) for the whole program, the runtime the groups
// register with, a simulated tick so that a test decides when the ten-second reopen comes,
// and reading the rows back.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "plugins/tablogger/runtime/log_group.h"
#include "plugins/tablogger/runtime/runtime_executive.h"
#include "plugins/tablogger/tests/fake_logger_host.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/odbc_rows.h"

namespace nx::tablogger::test {

using Rows = nx::test::OdbcRows;

// Data sources: "lite" (SQLite) and "lite_impatient" (the same file, waiting at most 200 ms
// for a lock), "lite_small" (SQLite in the folder SmallDiskFolder, for a test to mount a
// small disk on), "pg" and "pg_ro" (PostgreSQL, the second read-only), "pg0" to "pg19" (the
// same database again, each a data source of its own, whose groups write side by side), and
// "deadpg" (a PostgreSQL port nobody listens on).
class DataSources : public ::testing::Environment {
 public:
  static constexpr int kSeparatePostgresSources = 20;
  static std::u16string SeparatePostgres(int index);
  explicit DataSources(nx::test::Durability durability = nx::test::Durability::kUnflushed) : m_durability(durability) {}
  void SetUp() override;
  void TearDown() override;
  static nx::test::PostgresServer& Postgres() { return *s_postgres; }
  static std::string SqlitePath();
  static std::filesystem::path SmallDiskFolder();

 private:
  static std::unique_ptr<nx::test::PostgresServer> s_postgres;
  static std::unique_ptr<TempFolder> s_folder;
  nx::test::Durability m_durability;
};

// Stops every process of the private PostgreSQL (SIGSTOP), as a hung server or a cut
// network looks to its clients: connections stay up and nothing is answered. Thaw lets
// them go on.
void FreezePostgres();
void ThawPostgres();

// Runs SQL on a data source; the rows of its result as text ("NULL" for nulls).
Rows Query(const std::u16string& dataSource, const std::u16string& sql);

// A narrow or wide group of the items, logging with one trigger; the columns as the data
// map's defaults for automatic creation name them.
CConfigLogGroup MakeGroup(const std::u16string& name, const std::u16string& dataSource, const std::u16string& table,
                          bool narrow, const std::vector<std::u16string>& items, const CConfigTrigger& trigger,
                          int32_t autoGenerate = kUseExistingTable);
// A trigger that is always active and logs changes, snapshots too when asked.
CConfigTrigger AlwaysTrigger(bool logOnEvent, bool startSnapshot);

class LogGroupRig {
 public:
  LogGroupRig();
  ~LogGroupRig();
  // Builds, initialises and starts the group.
  std::shared_ptr<CLogGroup> Run(const CConfigLogGroup& configuration);
  // Lets the reopen interval pass.
  void PassReopenInterval() { tick.Advance(kReopenIntervalMs + 1); }
  bool HasMessage(UINT id, const std::u16string& part = {});
  size_t MessageCount(const std::u16string& part);

  FakeLoggerHost host;
  nx::win::SimulatedTick tick{5000};

 private:
  nx::win::ScopedTickSource m_tickScope{tick};
  RuntimeExecutive m_runtime;
};

}  // namespace nx::tablogger::test
