// The requery of a table device's result set over a 200,000-row table in SQLite and in a
// private PostgreSQL: the table read again and one record read, as each pass of the
// advanced simulator and of a dynamic table does. A result set read whole converts every
// field of every row to text and holds it; one read on demand fetches up to the record
// asked for (telling the data source how many rows the pass wants) and reads that record's
// fields only. Both run in the same program, so the two
// ways are measured on the same machine at the same time.
//
// Counters: table_rows_per_s, the table's rows requeried per second; held_kb, the heap the
// result set holds after the pass (glibc's count of allocated bytes, before and after).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/odbc/connection.h"
#include "common/odbc/recordset.h"
#include "common/odbc/statement.h"
#include "tests/support/odbc_ini_fixture.h"

// The SQLite driver leaves allocations of the ini library it loads behind.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3odbc.so\n"; }

namespace {

using nx::odbc::Recordset;

constexpr int kRows = 200000;

struct Sources {
  std::unique_ptr<nx::test::PostgresServer> server;
  std::unique_ptr<TempFolder> folder;
};

// Fills the table of a data source in one transaction; false when it cannot.
bool Fill(const std::u16string& dataSource) {
  nx::odbc::Connection connection;
  if (!connection.Open({dataSource, u"postgres", u"", 5})) return false;
  connection.Execute(u"DROP TABLE readings");
  if (!connection.Execute(u"CREATE TABLE readings (id INTEGER PRIMARY KEY, level DOUBLE PRECISION, label "
                          u"VARCHAR(32), stamp TIMESTAMP)") ||
      !connection.BeginTransaction())
    return false;
  nx::odbc::Statement insert(connection);
  if (!insert.Prepare(u"INSERT INTO readings VALUES (?, ?, ?, ?)")) return false;
  for (int row = 1; row <= kRows; ++row) {
    const std::string label = "reading " + std::to_string(row);
    if (!insert.Execute({nx::odbc::Parameter::OfInteger(row), nx::odbc::Parameter::OfDouble(row + 0.5),
                         nx::odbc::Parameter::OfText(std::u16string(label.begin(), label.end())),
                         nx::odbc::Parameter::OfTimestamp({2026, 12, 19, 8, 30, static_cast<uint16_t>(row % 60), 0})}))
      return false;
  }
  return connection.EndTransaction(true);
}

// The data sources with their tables, made at the first benchmark.
Sources& DataSources() {
  static Sources* const sources = [] {
    auto* made = new Sources;
    made->server = std::make_unique<nx::test::PostgresServer>(nx::test::Durability::kFlushed);
    made->folder = std::make_unique<TempFolder>();
    nx::test::UseOdbcIni(*made->folder,
                         made->server->DataSourceSection("benchpg") + "[benchlite]\nDriver=SQLite3\nDatabase=" +
                             made->folder->Os("bench.sqlite").string() + "\n",
                         "");
    Fill(u"benchlite");
    if (made->server->Started()) Fill(u"benchpg");
    std::atexit([] {
      DataSources().server.reset();
      DataSources().folder.reset();
    });
    return made;
  }();
  return *sources;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_Requery(benchmark::State& state, const char16_t* dataSource, Recordset::Reading reading) {
  const Sources& sources = DataSources();
  if (std::u16string(dataSource) == u"benchpg" && !sources.server->Started()) {
    state.SkipWithError("PostgreSQL did not start");
    return;
  }
  const auto row = static_cast<size_t>(state.range(0));
  nx::odbc::Connection connection;
  if (!connection.Open({dataSource, u"postgres", u"", 5})) {
    state.SkipWithError("no connection");
    return;
  }
  const size_t heapBefore = HeapInUse();
  size_t held = 0;
  {
    Recordset rows(connection, reading);
    if (!rows.Open(u"SELECT * FROM readings" + nx::odbc::KeyOrder(connection, u"readings", u"\""))) {
      state.SkipWithError("the table cannot be read");
      return;
    }
    for (auto _ : state) {
      // As a device's pass does: the rows up to the one after the record it reads.
      if (!rows.Requery(reading == Recordset::Reading::kOnDemand ? row + 2 : 0) || !rows.HasRow(row)) {
        state.SkipWithError("the requery failed");
        break;
      }
      benchmark::DoNotOptimize(rows.Text(row, 2).size());
    }
    held = HeapInUse() - heapBefore;
  }
  state.counters["table_rows_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRows, benchmark::Counter::kIsRate);
  state.counters["held_kb"] = static_cast<double>(held) / 1024;
}

constexpr auto kWhole = Recordset::Reading::kWhole;
constexpr auto kOnDemand = Recordset::Reading::kOnDemand;

// The record read: the first, the middle one and the last.
void Positions(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(0)->Arg(kRows / 2)->Arg(kRows - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_Requery, sqlite_whole, u"benchlite", kWhole)->Apply(Positions);
BENCHMARK_CAPTURE(BM_Requery, sqlite_on_demand, u"benchlite", kOnDemand)->Apply(Positions);
BENCHMARK_CAPTURE(BM_Requery, postgres_whole, u"benchpg", kWhole)->Apply(Positions);
BENCHMARK_CAPTURE(BM_Requery, postgres_on_demand, u"benchpg", kOnDemand)->Apply(Positions);

}  // namespace
