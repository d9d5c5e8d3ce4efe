// The Oracle interface layer on its PostgreSQL back end, against a private PostgreSQL 15:
// - readings rows per second that the layer delivers (one value per group: a group number
//   drawn, one insert, one commit), as a ratio to a plain loop of the same prepared insert
//   through the ODBC layer, committed row by row, measured in the same run;
// - the 99th percentile of vextupdateitems from 8 threads while registrations retry against
//   a port where nothing listens, as a ratio to its 99th percentile without them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "common/odbc/connection.h"
#include "common/odbc/statement.h"
#include "plugins/oracle/oraiface/vext.h"
#include "tests/support/odbc_ini_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Sources {
  std::unique_ptr<nx::test::PostgresServer> server;
  std::unique_ptr<TempFolder> folder;
};

Sources& DataSources() {
  static Sources* const sources = [] {
    auto* made = new Sources;
    made->server = std::make_unique<nx::test::PostgresServer>(nx::test::Durability::kFlushed);
    made->folder = std::make_unique<TempFolder>();
    nx::test::UseOdbcIni(*made->folder,
                         made->server->DataSourceSection("benchpg") +
                             "[deadpg]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=1\nDatabase=x\n",
                         "");
    if (made->server->Started()) {
      std::ifstream schema(NX_ORAIFACE_SCHEMA);
      std::stringstream text;
      text << schema.rdbuf();
      made->server->Query(text.str());
      made->server->Query(
          "CREATE TABLE plain_readings (GROUP_ID BIGINT, READING_TIME TIMESTAMP(0), TAG_CODE "
          "VARCHAR(2000), TAG_DATA VARCHAR(4000), CREATION_DATE TIMESTAMP(0), QUALITY_FLAG INTEGER);");
    }
    std::atexit([] {
      DataSources().server.reset();
      DataSources().folder.reset();
    });
    return made;
  }();
  return *sources;
}

void Log(const WCHAR*) {}

int Count(nx::odbc::Connection& connection, const std::u16string& table) {
  nx::odbc::Statement count(connection);
  std::u16string text;
  bool isNull = false;
  if (!count.ExecuteDirect(u"SELECT count(*) FROM " + table) || !count.Fetch() || !count.GetText(1, text, isNull))
    return -1;
  return std::atoi(std::string(text.begin(), text.end()).c_str());
}

vextitemvalue Value(uint32_t item, double level) {
  vextitemvalue value{};
  value.itemHandle = item;
  value.value.vt = VT_R8;
  value.value.dblVal = level;
  value.quality = 192;
  GetSystemTimeAsFileTime(&value.timestamp);
  return value;
}

void BM_RowsIntoPostgres(benchmark::State& state) {
  Sources& sources = DataSources();
  if (!sources.server->Started()) {
    state.SkipWithError("PostgreSQL did not start");
    return;
  }
  const int rows = static_cast<int>(state.range(0));
  nx::odbc::Connection connection;
  if (!connection.Open({u"benchpg", u"postgres", u"", 5})) {
    state.SkipWithError("no connection");
    return;
  }
  vextconfig config(&Log);
  const std::u16string storage = sources.folder->Wide("store");
  config.setStoragePath(storage.c_str());
  vextinitialize(config);
  const uint32_t handle = vextregisterconnection(vextdbconfig("postgres", "", "benchpg", vextdbconfig::MTH));
  const uint32_t item = vextregisteritem(vextitemdef{nullptr, u"Tank"});
  nx::odbc::Statement insert(connection);
  insert.Prepare(
      u"INSERT INTO plain_readings (GROUP_ID,READING_TIME,TAG_CODE,TAG_DATA,CREATION_DATE,QUALITY_FLAG) VALUES "
      u"(?,?,?,?,LOCALTIMESTAMP(0),?)");
  double layerSeconds = 0;
  double plainSeconds = 0;
  int64_t delivered = 0;
  for (auto _ : state) {
    connection.Execute(u"DELETE FROM MTH_TAG_READINGS_RAW");
    connection.Execute(u"DELETE FROM plain_readings");
    auto start = Clock::now();
    for (int i = 0; i < rows; ++i) {
      auto value = Value(item, i);
      vextupdateitems(false, 1, &value, 1, &handle);
    }
    while (Count(connection, u"MTH_TAG_READINGS_RAW") < rows) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    layerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (int i = 0; i < rows; ++i) {
      insert.Execute({nx::odbc::Parameter::OfInteger(i), nx::odbc::Parameter::OfTimestamp({2026, 12, 19, 8, 30, 0, 0}),
                      nx::odbc::Parameter::OfText(u"Tank"), nx::odbc::Parameter::OfText(std::u16string(u"1.5")),
                      nx::odbc::Parameter::OfInteger(192)});
    }
    plainSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    delivered += rows;
  }
  vextderegisterconnection(handle, false);
  vextdeinitialize();
  state.counters["layer_rows_per_s"] = static_cast<double>(delivered) / layerSeconds;
  state.counters["plain_rows_per_s"] = static_cast<double>(delivered) / plainSeconds;
  state.counters["ratio"] = plainSeconds / layerSeconds;
}
BENCHMARK(BM_RowsIntoPostgres)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The 99th percentile of vextupdateitems calls made by 8 threads, in nanoseconds.
double UpdateP99(uint32_t handle, const std::vector<uint32_t>& items, int callsPerThread) {
  std::vector<std::vector<double>> latencies(8);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < latencies.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < callsPerThread; ++i) {
        auto value = Value(items[t], i);
        const auto start = Clock::now();
        vextupdateitems(false, 1, &value, 1, &handle);
        latencies[t].push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  return all[all.size() * 99 / 100];
}

void BM_UpdateItemsWhileRegistering(benchmark::State& state) {
  Sources& sources = DataSources();
  if (!sources.server->Started()) {
    state.SkipWithError("PostgreSQL did not start");
    return;
  }
  vextconfig config(&Log);
  const std::u16string storage = sources.folder->Wide("store-p99");
  config.setStoragePath(storage.c_str());
  vextinitialize(config);
  const uint32_t handle = vextregisterconnection(vextdbconfig("postgres", "p99", "benchpg", vextdbconfig::MTH));
  std::vector<uint32_t> items;
  for (int t = 0; t < 8; ++t) items.push_back(vextregisteritem(vextitemdef{nullptr, u"Tank"}));
  double without = 0;
  double with = 0;
  for (auto _ : state) {
    // The queued values are dropped between the two halves so that both see the same queue.
    vextpurgeconnection(handle);
    without = UpdateP99(handle, items, 2000);
    vextpurgeconnection(handle);
    std::atomic<bool> stop{false};
    std::thread registering([&] {
      for (int n = 0; !stop.load(); ++n) {
        const std::string password = "dead" + std::to_string(n);
        const uint32_t dead =
            vextregisterconnection(vextdbconfig("postgres", password.c_str(), "deadpg", vextdbconfig::MTH));
        vextderegisterconnection(dead, false);
      }
    });
    with = UpdateP99(handle, items, 2000);
    stop.store(true);
    registering.join();
  }
  vextderegisterconnection(handle, false);
  vextdeinitialize();
  state.counters["p99_ns_without"] = without;
  state.counters["p99_ns_while_registering"] = with;
  state.counters["ratio"] = with / without;
}
BENCHMARK(BM_UpdateItemsWhileRegistering)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
