// The data logger in the server program against a private PostgreSQL: a group of the demo
// project's simulator tags logs every change once (beside a group of the same tags into
// SQLite), and a database that stops answering
// while the server stops neither holds the stop past its bound nor ends the program badly.
//
// NX_LOGGER_RUN_SECONDS sets how long the group logs (20 s unless set).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "plugins/tablogger/config/cfg_archive.h"
#include "plugins/tablogger/config/data_map.h"
#include "plugins/tablogger/config/data_source_kinds.h"
#include "plugins/tablogger/ui/tablogger_applet.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/support/odbc_ini_fixture.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kReadyLine = "the configuration page is at http://127.0.0.1:";

const char16_t* const kItems[] = {u"Simulator.Functions.Counter",   u"Simulator.Functions.Ramp",
                                  u"Simulator.Functions.Random",    u"Simulator.Functions.Sine",
                                  u"Simulator.Registers.Constant",  u"Simulator.Registers.Flag",
                                  u"Simulator.Registers.Register1", u"Simulator.Registers.Register2",
                                  u"Memory.Setpoints.Mode",         u"Memory.Setpoints.Setpoint"};

// Stops (or lets go on) every process of the server, as a hung database looks.
void Signal(const nx::test::PostgresServer& server, const char* signal) {
  std::ifstream pidFile(server.Folder().Os("data/postmaster.pid"));
  long pid = 0;
  ASSERT_TRUE(pidFile >> pid);
  const std::string postmaster = std::to_string(pid);
  const std::string command = std::string("kill -") + signal + " " + postmaster + " $(pgrep -P " + postmaster + ")";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// A narrow change-logging group of the items into the table of the data source.
nx::tablogger::CConfigLogGroup Group(const char16_t* name, const char16_t* dataSource, nx::tablogger::E_DBMSKIND kind) {
  using namespace nx::tablogger;
  CConfigLogGroup group;
  group.Name = name;
  group.DataSource = dataSource;
  group.User = u"postgres";
  group.TableName = u"simlog";
  group.UpdateRateMS = 100;
  group.DataSourceTimerTickThrottleMs = 20;
  group.LocalTimestamps = false;
  for (const char16_t* id : kItems) {
    CConfigLogItem item;
    item.ItemID = id;
    item.DataType = 0;  // the tag's own type
    item.UpdateRateMS = 100;
    group.Items.push_back(item);
  }
  group.AutoGenerateTable = kCreateTableEachEnable;  // the default data map names the columns
  SetTableFormat(group, TableFormat::Narrow, kind);
  group.AutoGenerateTable = kUseExistingTable;
  CConfigTrigger trigger;
  trigger.Name = u"Always";
  trigger.StartTime = trigger.StopTime = {0, 0, 0};
  trigger.LogOnEvent = true;
  group.Triggers = {trigger};
  return group;
}

// The configuration: the items into PostgreSQL and into SQLite.
void WriteConfiguration(const std::filesystem::path& path, const std::filesystem::path& schema) {
  using namespace nx::tablogger;
  CConfigDocument document;
  document.Title = u"Simulator log";
  document.LogGroups.push_back(Group(u"Sim", u"pg", DBMS_POSTGRESQL));
  document.LogGroups.push_back(Group(u"Lite", u"lite", DBMS_UNKNOWN));
  CString error;
  const std::u16string file = nx::paths::FromOs(path.string());
  const std::u16string backups = nx::paths::FromOs((path.parent_path() / "saved").string());
  ASSERT_EQ(CCfgArchive().SaveFile(&document, file.c_str(), nx::paths::FromOs(schema.string()).c_str(), backups.c_str(),
                                   error),
            S_OK)
      << nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(error));
}

// What the run left in the program folder and the texts of its event log, for a failure's
// message.
std::string Listing(const std::filesystem::path& folder) {
  std::string text;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (!entry.is_symlink()) text += entry.path().string() + "\n";
  // The event log's texts are UTF-16 among binary fields.
  std::ifstream in(folder / "nexhost.log", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t i = 0; i + 1 < log.size(); i += 2) {
    const auto c =
        static_cast<char16_t>(static_cast<unsigned char>(log[i]) | static_cast<unsigned char>(log[i + 1]) << 8);
    text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '\n';
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(NexhostLoggerTest, SimulatorTagsAreLoggedOnceEachAndAFrozenDatabaseDoesNotHoldTheStop) {
  nx::test::PostgresServer database;
  ASSERT_TRUE(database.Started());
  const TempFolder odbc;
  const std::string lite = odbc.Os("log.sqlite").string();
  nx::test::UseOdbcIni(odbc, database.DataSourceSection("pg") + "[lite]\nDriver=SQLite3\nDatabase=" + lite + "\n", "");
  ASSERT_EQ(std::system(("sqlite3 '" + lite +
                         "' 'CREATE TABLE simlog (id INTEGER PRIMARY KEY, _NAME VARCHAR(64), _VALUE VARCHAR(64), "
                         "_QUALITY INTEGER, _TIMESTAMP TIMESTAMP)'")
                            .c_str()),
            0);
  database.Query(
      "CREATE TABLE simlog (id serial primary key, \"_NAME\" varchar(64), \"_VALUE\" varchar(64), \"_QUALITY\" "
      "integer, \"_TIMESTAMP\" timestamp)");

  ProgramFolder folder;
  ServerProcess server(folder, {});
  ASSERT_TRUE(server.WaitForLine(kReadyLine, 60s)) << server.Output();
  const std::filesystem::path side = folder.Path() / "Project Backups" / "simdemo.opf.tablogger";
  const std::filesystem::path written = folder.Path() / "Project Backups" / "written.xml";
  WriteConfiguration(written, folder.Path() / "schemas" / "tablogger.xsd");
  std::filesystem::rename(written, side);

  const char* seconds = ::getenv("NX_LOGGER_RUN_SECONDS");
  const auto run = std::chrono::seconds(seconds != nullptr ? std::atoi(seconds) : 20);
  // The table opens ten seconds after the group is made.
  std::this_thread::sleep_for(run + 11s);

  // The counter rises by one a second: every change is there once, in order.
  const std::vector<std::string> counter = Lines(
      database.Query("SELECT \"_VALUE\" FROM simlog WHERE \"_NAME\" = 'Simulator.Functions.Counter' ORDER BY id"));
  ASSERT_GE(counter.size(), static_cast<size_t>(run.count()) - 2) << server.Output() << Listing(folder.Path());
  for (size_t i = 1; i < counter.size(); ++i)
    EXPECT_EQ(std::stoll(counter[i]), std::stoll(counter[i - 1]) + 1) << "row " << i;
  // No change of any item is logged twice: an item's consecutive rows differ.
  EXPECT_EQ(database.Query("SELECT COUNT(*) FROM (SELECT \"_NAME\", \"_VALUE\", \"_QUALITY\", LAG(\"_VALUE\") OVER w "
                           "AS v, LAG(\"_QUALITY\") OVER w AS q FROM simlog WINDOW w AS (PARTITION BY \"_NAME\" "
                           "ORDER BY id)) t WHERE v = \"_VALUE\" AND q = \"_QUALITY\""),
            "0\n");
  EXPECT_EQ(database.Query("SELECT COUNT(DISTINCT \"_NAME\") FROM simlog"), std::to_string(std::size(kItems)) + "\n");

  std::printf("rows per item:\n%s",
              database.Query("SELECT \"_NAME\", COUNT(*) FROM simlog GROUP BY 1 ORDER BY 1").c_str());

  // Frozen while the group writes, the server is stopped.
  Signal(database, "STOP");
  std::this_thread::sleep_for(1s);
  const auto start = std::chrono::steady_clock::now();
  server.Signal(SIGTERM);
  const int exitCode = server.WaitForExit(40s);
  const auto stopped = std::chrono::steady_clock::now() - start;
  Signal(database, "CONT");
  EXPECT_EQ(exitCode, 0) << server.Output();
  EXPECT_LT(stopped, 20s);
}

// The rows of a query of the SQLite file, one line each.
std::vector<std::string> SqliteLines(const std::string& file, const std::string& sql) {
  std::string text;
  if (FILE* pipe = ::popen(("sqlite3 '" + file + "' \"" + sql + "\"").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    ::pclose(pipe);
  }
  return Lines(text);
}

// The configurator's operations on the running server's configuration file: the group it
// adds and applies is taken up by the server's logger, which writes the simulator's values.
TEST(NexhostLoggerTest, AGroupAppliedThroughTheConfiguratorIsLoggedByTheRunningServer) {
  const TempFolder odbc;
  const std::string lite = odbc.Os("log.sqlite").string();
  nx::test::UseOdbcIni(odbc, "[lite]\nDriver=SQLite3\nDatabase=" + lite + "\n", "");
  ASSERT_EQ(std::system(("sqlite3 '" + lite +
                         "' 'CREATE TABLE simlog (id INTEGER PRIMARY KEY, _NAME VARCHAR(64), _VALUE VARCHAR(64), "
                         "_QUALITY INTEGER, _TIMESTAMP TIMESTAMP)'")
                            .c_str()),
            0);

  ProgramFolder folder;
  ServerProcess server(folder, {});
  ASSERT_TRUE(server.WaitForLine(kReadyLine, 60s)) << server.Output();
  const std::u16string side = nx::paths::FromOs((folder.Path() / "Project Backups" / "simdemo.opf.tablogger").string());
  const std::u16string schema = nx::paths::FromOs((folder.Path() / "schemas" / "tablogger.xsd").string());
  nx::tablogger::CTabloggerApplet applet(nx::paths::FromOs((folder.Path() / "plugins").string()));
  ASSERT_EQ(applet.Initialize(side.c_str(), schema.c_str(), -1), 1);
  const nx::tablogger::CConfigLogGroup group = Group(u"Lite", u"lite", nx::tablogger::DBMS_UNKNOWN);
  ASSERT_NE(applet.AddConfigLogGroup(&group), nullptr);
  ASSERT_TRUE(applet.SaveConfiguration());

  // The table opens ten seconds after the group is made.
  const auto deadline = std::chrono::steady_clock::now() + 40s;
  std::vector<std::string> counter;
  while (std::chrono::steady_clock::now() < deadline && counter.size() < 3) {
    std::this_thread::sleep_for(500ms);
    counter = SqliteLines(lite, "SELECT _VALUE FROM simlog WHERE _NAME = 'Simulator.Functions.Counter' ORDER BY id");
  }
  ASSERT_GE(counter.size(), 3u) << server.Output() << Listing(folder.Path());
  for (size_t i = 1; i < counter.size(); ++i) EXPECT_GT(std::stoll(counter[i]), std::stoll(counter[i - 1]));
  applet.Stop();
  // The stop itself is the other test's subject.
  server.Signal(SIGTERM);
  server.WaitForExit(40s);
}

}  // namespace
}  // namespace nx::app::test
