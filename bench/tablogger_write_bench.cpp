// Writes of the data logger's log groups into SQLite and a private PostgreSQL: rows per
// second and the latency of one committed write (its inserts and its commit), for narrow
// and wide groups of 10 and 300 items. Each write is a snapshot of every item in one
// transaction: a narrow group inserts a row per item, a wide group one row.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "plugins/tablogger/runtime/create_table.h"
#include "plugins/tablogger/tests/fake_log_group.h"
#include "plugins/tablogger/tests/log_group_rig.h"

namespace nx::tablogger::test {
namespace {

// The data sources, made at the first benchmark and removed when the program ends.
DataSources& Sources() {
  static DataSources* const sources = [] {
    auto* made = new DataSources(nx::test::Durability::kFlushed);
    made->SetUp();
    std::atexit([] { Sources().TearDown(); });
    return made;
  }();
  return *sources;
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// SQLite is no kind the logger generates tables for: its table is made here, with the
// statement written for PostgreSQL (SQLite takes its type names).
void MakeSqliteTable(CConfigLogGroup& group) {
  CreateTableStatements statements;
  CString reason;
  auto aliases = group.TableAliases;
  BuildCreateTable(DBMS_POSTGRESQL, group.TableName, aliases, false, u"\"", statements, reason);
  Query(u"lite", u"DROP TABLE IF EXISTS \"" + std::u16string(static_cast<const WCHAR*>(group.TableName)) + u"\"");
  Query(u"lite", statements.createTable);
}

void BM_LogGroupWrite(benchmark::State& state, const char16_t* dataSource, bool narrow) {
  Sources();
  if (std::u16string(dataSource) == u"pg" && !DataSources::Postgres().Started()) {
    state.SkipWithError("PostgreSQL did not start");
    return;
  }
  const int items = static_cast<int>(state.range(0));
  const std::string name = std::string(narrow ? "narrow" : "wide") + "_" + std::to_string(items) + "_" +
                           std::string(dataSource[0] == u'p' ? "pg" : "lite");
  std::vector<std::u16string> ids;
  for (int i = 0; i < items; ++i) ids.push_back(Wide("Dev.Tag" + std::to_string(i)));
  LogGroupRig rig;
  CConfigLogGroup configuration =
      MakeGroup(Wide(name), dataSource, Wide(name), narrow, ids, AlwaysTrigger(false, false), kCreateTableOnce);
  if (dataSource[0] == u'l') {
    MakeSqliteTable(configuration);
    configuration.AutoGenerateTable = kUseExistingTable;
  }
  const auto group = rig.Run(configuration);
  for (int i = 0; i < items; ++i) rig.host.PushLong(ids[static_cast<size_t>(i)], i);
  rig.PassReopenInterval();
  if (!WaitFor([&] { return group->IsTriggered(); }, std::chrono::milliseconds(10000))) {
    state.SkipWithError("the table did not open");
    return;
  }
  const int64_t rowsPerWrite = narrow ? items : 1;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (group->LogData(true) != 1) {
      state.SkipWithError("a write failed");
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const auto writes = static_cast<double>(state.iterations());
  state.counters["rows_per_s"] =
      benchmark::Counter(writes * static_cast<double>(rowsPerWrite), benchmark::Counter::kIsRate);
  state.counters["commit_latency_ms"] = writes > 0 ? seconds * 1000 / writes : 0;
}

BENCHMARK_CAPTURE(BM_LogGroupWrite, sqlite_narrow, u"lite", true)->Arg(10)->Arg(300)->UseRealTime();
BENCHMARK_CAPTURE(BM_LogGroupWrite, sqlite_wide, u"lite", false)->Arg(10)->Arg(300)->UseRealTime();
BENCHMARK_CAPTURE(BM_LogGroupWrite, postgres_narrow, u"pg", true)->Arg(10)->Arg(300)->UseRealTime();
BENCHMARK_CAPTURE(BM_LogGroupWrite, postgres_wide, u"pg", false)->Arg(10)->Arg(300)->UseRealTime();

}  // namespace
}  // namespace nx::tablogger::test
