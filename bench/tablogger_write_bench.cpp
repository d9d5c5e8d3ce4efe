// Writes of the data logger's log groups into SQLite and a private PostgreSQL (which flushes
// its commits to disk): rows per second for narrow and wide groups of 10, 100 and 300 items.
// Each write is a snapshot of every item (a narrow group inserts a row per item, a wide group
// one row), offered as fast as the group takes them, the fastest any trigger asks; the
// iteration ends when the group has written them all. Beside the wide groups on PostgreSQL,
// a plain loop of the same prepared insert through the same driver into the same table, one
// row per statement in automatic commit, and the group's ratio to it. The PostgreSQL rows are
// labelled with the server's own fsync setting.
#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/tablogger_bench_support.h"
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

void MakeSqliteTable(const CConfigLogGroup& group) {
  nx::odbc::Connection connection;
  if (!connection.Open({u"lite", u"", u"", 5}) || !bench::MakeTable(connection, group, false))
    std::fprintf(stderr, "the SQLite table was not made\n");
}

// Writes offered at once per iteration; the iteration waits until all are written.
constexpr int kWritesPerIteration = 200;

// A setting of the private PostgreSQL as the server reports it ("on", "off").
std::string ServerSetting(const std::string& name) {
  std::string value = DataSources::Postgres().Query("SHOW " + name);
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
  return value;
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
  uint64_t written = group->GetInsertionCount();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kWritesPerIteration; ++i) {
      if (group->LogData(true) != 1) {
        state.SkipWithError("a write was refused");
        return;
      }
    }
    written += kWritesPerIteration;
    if (!WaitFor([&] { return group->GetInsertionCount() >= written; }, std::chrono::milliseconds(60000))) {
      state.SkipWithError("the writes did not end");
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double rows = static_cast<double>(state.iterations()) * kWritesPerIteration * static_cast<double>(rowsPerWrite);
  state.counters["rows_per_s"] = seconds > 0 ? rows / seconds : 0;
  if (dataSource[0] == u'p') state.SetLabel("fsync " + ServerSetting("fsync"));
  if (!narrow && dataSource[0] == u'p') {
    const double plain = bench::PlainInsertRowsPerSecond(configuration, dataSource, 1000, 0);
    state.counters["plain_rows_per_s"] = plain;
    state.counters["ratio"] = plain > 0 && seconds > 0 ? rows / seconds / plain : 0;
  }
}

BENCHMARK_CAPTURE(BM_LogGroupWrite, sqlite_narrow, u"lite", true)->Arg(10)->Arg(300)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_LogGroupWrite, sqlite_wide, u"lite", false)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_LogGroupWrite, postgres_narrow, u"pg", true)->Arg(10)->Arg(300)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_LogGroupWrite, postgres_wide, u"pg", false)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
}  // namespace nx::tablogger::test
