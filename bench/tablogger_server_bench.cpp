// The data logger in the server: the application object runs in this process on a program
// folder of its own that links the release build's drivers, plug-ins and schemas, with a
// project of 100 simulator tags (one a ramp that counts up every 10 ms) and a data logger
// configuration of one wide group of them at its fastest trigger: a snapshot at every pass of
// a service tick of 1 ms, each tag in an integer value column, a quality and a timestamp. The group logs into a private
// PostgreSQL that flushes its commits to disk (fsync on) or into SQLite; once its table has opened, the rows it writes
// over 10 s are counted in the table. Beside it, in the same run, a plain loop of the prepared insert of the same
// columns through the same driver into the same table, committed every 500 rows.
//
// Counters: the group's rows per second, the plain loop's and their ratio; on PostgreSQL the
// commits per row (the database's count of commits from the server's start to its stop over
// the rows the group wrote; the benchmark's reads commit none). "missing_rows" is the group's
// own count of the writes it committed, read once it has been disabled at the end, less the
// rows in the table, and "out_of_order" counts rows whose ramp value is below the row's before
// it: both 0 when every trigger's row is there, in order.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_program_folder.h"
#include "bench/tablogger_bench_support.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "plugins/tablogger/config/cfg_archive.h"
#include "plugins/tablogger/config/data_map.h"
#include "server/runtime/app/server_app.h"
#include "tests/end_to_end/opc_group_client.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/odbc_rows.h"
#include "tests/support/pump_until.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nx::tablogger::CConfigLogGroup;

constexpr int kTags = 100;
constexpr auto kMeasured = 10s;
constexpr int kPlainRows = 5000;
constexpr int kPlainRowsPerCommit = 500;

// The data sources of the whole program: a private PostgreSQL with fsync on, and a SQLite file.
struct DataSources {
  DataSources() {
    nx::test::UseOdbcIni(
        odbc,
        postgres.DataSourceSection("pg") + "[lite]\nDriver=SQLite3\nDatabase=" + odbc.Os("log.sqlite").string() + "\n",
        "");
  }
  nx::test::PostgresServer postgres{nx::test::Durability::kFlushed};
  TempFolder odbc;
};

DataSources& Sources() {
  static DataSources sources;
  return sources;
}

// One channel of the simulator with the ramp and 99 registers, every tag scanned at 10 ms.
void WriteProject(const fs::path& file) {
  std::ofstream out(file);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<nexhost:Project xmlns:nexhost=\"http://nexhost.local/schemas/nexhost\">\n"
         "<nexhost:Title>Logger benchmark</nexhost:Title>\n<nexhost:ChannelList>\n"
         "<nexhost:Channel><nexhost:Name>Bench</nexhost:Name><nexhost:Driver>Simulator</nexhost:Driver>"
         "<nexhost:DeviceList>\n<nexhost:Device><nexhost:Name>Dev</nexhost:Name>"
         "<nexhost:Enabled>true</nexhost:Enabled>"
         "<nexhost:ModelInfo xmlns:drv_sim_basic=\"http://nexhost.local/schemas/drv_sim_basic\">"
         "<drv_sim_basic:Model>16 Bit Device</drv_sim_basic:Model></nexhost:ModelInfo>"
         "<nexhost:ID Format=\"Decimal\">1</nexhost:ID><nexhost:TagList>\n";
  const auto tag = [&](const std::string& name, const std::string& address, const std::string& type) {
    out << "<nexhost:Tag><nexhost:Name>" << name << "</nexhost:Name><nexhost:Address>" << address
        << "</nexhost:Address><nexhost:DataType>" << type << "</nexhost:DataType>"
        << "<nexhost:ReadWriteAccess>Read Only</nexhost:ReadWriteAccess>"
        << "<nexhost:ScanRateMilliseconds>10</nexhost:ScanRateMilliseconds></nexhost:Tag>\n";
  };
  tag("Ramp", "RAMP (10, 0, 100000000, 1)", "Long");
  for (int t = 1; t < kTags; ++t) tag("T" + std::to_string(t), "R" + std::to_string(1000 + t), "Word");
  out << "</nexhost:TagList></nexhost:Device>\n</nexhost:DeviceList></nexhost:Channel>\n"
         "</nexhost:ChannelList>\n<nexhost:PlugInList/>\n</nexhost:Project>\n";
}

std::u16string ItemId(int tag) {
  return tag == 0 ? u"Bench.Dev.Ramp" : u"Bench.Dev.T" + nx::text::Utf8ToUtf16(std::to_string(tag));
}

// The wide group of the tags at its fastest trigger, into the table made beforehand.
CConfigLogGroup Group(const char16_t* dataSource, nx::tablogger::E_DBMSKIND kind) {
  using namespace nx::tablogger;
  CConfigLogGroup group;
  group.Name = u"Bench";
  group.DataSource = dataSource;
  group.User = u"postgres";
  group.TableName = u"serverlog";
  group.UpdateRateMS = 10;
  group.DataSourceTimerTickThrottleMs = 1;
  group.LocalTimestamps = false;
  for (int tag = 0; tag < kTags; ++tag) {
    CConfigLogItem item;
    item.ItemID = ItemId(tag).c_str();
    item.DataType = VT_I4;  // integer columns
    item.UpdateRateMS = 10;
    group.Items.push_back(item);
  }
  group.AutoGenerateTable = kCreateTableEachEnable;  // the default data map names the columns
  SetTableFormat(group, TableFormat::Wide, kind);
  group.AutoGenerateTable = kUseExistingTable;
  CConfigTrigger trigger;
  trigger.Name = u"Fastest";
  trigger.StartTime = trigger.StopTime = {0, 0, 0};
  trigger.LogOnEvent = false;
  trigger.LogOnIntervalMS = 0;
  group.Triggers = {trigger};
  return group;
}

bool WriteConfiguration(const CConfigLogGroup& group, const fs::path& file, const fs::path& schema) {
  nx::tablogger::CConfigDocument document;
  document.Title = u"Logger benchmark";
  document.LogGroups.push_back(group);
  CString error;
  fs::create_directories(file.parent_path());
  const std::u16string backups = nx::paths::FromOs((file.parent_path() / "saved").string());
  return nx::tablogger::CCfgArchive().SaveFile(&document, nx::paths::FromOs(file.string()).c_str(),
                                               nx::paths::FromOs(schema.string()).c_str(), backups.c_str(),
                                               error) == S_OK;
}

// One number of a query's first row, -1 when there is none.
double Number(nx::odbc::Connection& connection, const std::u16string& sql, size_t column = 0) {
  const nx::test::OdbcRows rows = nx::test::QueryRows(connection, sql);
  if (rows.empty() || rows[0].size() <= column) return -1;
  const std::string text = nx::text::Utf16ToUtf8(rows[0][column]);
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == 0 ? number : -1;
}

// The group's own count of the writes it committed, read through the server's OPC interface
// once a client's write of "_Enabled" has disabled it, which writes what waited first; -1 when
// it cannot be read.
double WritesOfTheDisabledGroup(const CLSID& server) {
  nx::app::test::OpcGroupClient client(server, 100);
  const std::vector<OPCHANDLE> items =
      client.AddItems({{u"_Tablogger.Bench._Enabled"}, {u"_Tablogger.Bench._SessionInsertionCountLo"}});
  if (items.size() != 2) return -1;
  VARIANT off;
  VariantInit(&off);
  off.vt = VT_BOOL;
  off.boolVal = VARIANT_FALSE;
  if (FAILED(client.Write(items[0], off))) return -1;
  OPCITEMSTATE state{};
  if (FAILED(client.Read(items[1], OPC_DS_DEVICE, &state))) return -1;
  VARIANT count;
  VariantInit(&count);
  const bool read = SUCCEEDED(VariantChangeType(&count, &state.vDataValue, 0, VT_R8));
  VariantClear(&state.vDataValue);
  return read ? count.dblVal : -1;
}

void BM_ServerLogsAWideGroup(benchmark::State& state, const char16_t* dataSource) {
  const bool postgres = dataSource == std::u16string(u"pg");
  DataSources& sources = Sources();
  if (postgres && !sources.postgres.Started()) {
    state.SkipWithError("PostgreSQL did not start");
    return;
  }
  const CConfigLogGroup group =
      Group(dataSource, postgres ? nx::tablogger::DBMS_POSTGRESQL : nx::tablogger::DBMS_UNKNOWN);
  nx::odbc::Connection reader;
  if (!reader.Open({dataSource, u"postgres", u"", 5}) || !nx::tablogger::bench::MakeTable(reader, group, postgres)) {
    state.SkipWithError("the table was not made");
    return;
  }
  // On PostgreSQL the reader's queries all run in one transaction, so that the database counts
  // no commit of theirs; each statement still sees what was committed before it. (SQLite's
  // open transaction would hold the writers off.)
  if (postgres) reader.BeginTransaction();
  const std::u16string order = postgres ? u"id" : u"rowid";
  const std::u16string ramp = u"CAST(\"Bench_Dev_Ramp_VALUE\" AS INTEGER)";
  const std::u16string count = u"SELECT COUNT(*) FROM serverlog";
  const auto commits = [&] {
    Number(reader, u"SELECT pg_stat_clear_snapshot()");
    return Number(reader, u"SELECT xact_commit FROM pg_stat_database WHERE datname = current_database()");
  };

  BenchProgramFolder folder("nx-logger-");
  const fs::path project = folder.Program() / "projects/bench_logger.xml";
  WriteProject(project);
  if (!WriteConfiguration(group, folder.Program() / "Project Backups/bench_logger.xml.tablogger",
                          folder.Program() / "schemas/tablogger.xsd")) {
    state.SkipWithError("the data logger's configuration was not written");
    return;
  }
  nx::paths::ScopedProgramFolder programFolder(nx::paths::FromOs(folder.Program().string()));
  std::string projectArgument = project.string();
  double rowsPerSecond = 0;
  double commitsPerRow = 0;
  double outOfOrder = 0;
  double missing = 0;
  for (auto _ : state) {
    // The commits of the connections made so far have reached the statistics by now.
    nx::sync::testing::PumpMessagesUntil([] { return false; }, 2s);
    const double commitsBefore = postgres ? commits() : 0;
    nx::app::CServerApp app;
    char* arguments[] = {projectArgument.data()};
    app.SetArguments(arguments);
    if (!app.InitInstance()) {
      app.ExitInstance();
      state.SkipWithError("the server did not start");
      return;
    }
    // The group's table opens ten seconds after the group is made; then a second to settle.
    const bool logging = nx::sync::testing::PumpMessagesUntil([&] { return Number(reader, count) > 0; }, 40s);
    if (logging) nx::sync::testing::PumpMessagesUntil([] { return false; }, 1s);
    const double rowsBefore = Number(reader, count);
    const auto start = std::chrono::steady_clock::now();
    nx::sync::testing::PumpMessagesUntil([] { return false; }, kMeasured);
    const double rowsAfter = Number(reader, count);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double writes = logging ? WritesOfTheDisabledGroup(app.GetAppClsid()) : -1;
    app.SignalServiceStop();
    app.Run();
    if (!logging) {
      state.SkipWithError("the group wrote no row");
      return;
    }
    // The server has stopped and the group's connection has ended: its commits are counted.
    nx::sync::testing::PumpMessagesUntil([] { return false; }, 2s);
    const double rows = Number(reader, count);
    rowsPerSecond = (rowsAfter - rowsBefore) / seconds;
    commitsPerRow = postgres ? (commits() - commitsBefore) / rows : 0;
    missing = writes - rows;
    outOfOrder = Number(reader, u"SELECT COUNT(*) FROM (SELECT " + ramp + u" - LAG(" + ramp + u") OVER (ORDER BY " +
                                    order + u") AS step FROM serverlog) t WHERE step < 0");
    state.SetIterationTime(seconds);
  }
  if (postgres) reader.EndTransaction(true);
  const double plain =
      nx::tablogger::bench::PlainInsertRowsPerSecond(group, dataSource, kPlainRows, kPlainRowsPerCommit);
  state.counters["rows_per_s"] = rowsPerSecond;
  state.counters["plain_500_rows_per_s"] = plain;
  state.counters["ratio"] = plain > 0 ? rowsPerSecond / plain : 0;
  if (postgres) state.counters["commits_per_row"] = commitsPerRow;
  state.counters["missing_rows"] = missing;
  state.counters["out_of_order"] = outOfOrder;
  if (postgres) {
    nx::odbc::Connection settings;
    const nx::test::OdbcRows fsync = settings.Open({dataSource, u"postgres", u"", 5})
                                         ? nx::test::QueryRows(settings, u"SHOW fsync")
                                         : nx::test::OdbcRows{};
    state.SetLabel("fsync " + (fsync.empty() ? std::string("?") : nx::text::Utf16ToUtf8(fsync[0][0])));
  }
}

BENCHMARK_CAPTURE(BM_ServerLogsAWideGroup, postgres, u"pg")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ServerLogsAWideGroup, sqlite, u"lite")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
