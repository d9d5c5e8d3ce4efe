// The driver module as it ships, in the driver test host: tag reads per second from a
// 10,000-row SQLite table, through a fixed-table device and through a query device, for 100
// and 1,000 tags spread over the rows. Each pass reads the whole table again (requery), so
// the rate shows the cost of a pass as well as that of each read.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/odbc/connection.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/test_host/driver_host.h"
#include "tests/support/odbc_ini_fixture.h"

// The SQLite driver leaves allocations of the ini library it loads behind.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3odbc.so\n"; }

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

constexpr int kRows = 10000;

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The data source with its table, made at the first benchmark.
void MakeTable() {
  static TempFolder* const folder = [] {
    auto* made = new TempFolder;
    nx::test::UseOdbcIni(*made, "[benchlite]\nDriver=SQLite3\nDatabase=" + made->Os("bench.sqlite").string() + "\n",
                         "");
    nx::odbc::Connection connection;
    if (!connection.Open({u"benchlite", u"", u"", 5})) return made;
    connection.Execute(u"CREATE TABLE readings (id INTEGER PRIMARY KEY, level REAL, label TEXT)");
    connection.BeginTransaction();
    for (int row = 1; row <= kRows; ++row) {
      connection.Execute(u"INSERT INTO readings VALUES (" + Wide(std::to_string(row)) + u", " +
                         Wide(std::to_string(row)) + u".5, 'r" + Wide(std::to_string(row)) + u"')");
    }
    connection.EndTransaction(true);
    return made;
  }();
  (void)folder;
}

void BM_TagReads(benchmark::State& state, bool query) {
  MakeTable();
  const int tags = static_cast<int>(state.range(0));
  DriverHost host(u"" ODBCLINK_PATH);
  host.Start();
  FakeChannel& channel = host.AddChannel(u"Channel1");
  static_cast<nx::odbc_common::COdbcChannelProp*>(channel.CustomProp())->SetDataSource(u"benchlite");
  FakeDevice& device = channel.AddDevice(u"Device1", u"Generic", 0);
  auto& settings = *static_cast<nx::odbc_common::COdbcDeviceProp*>(device.CustomProp());
  settings.SetAccessMethod(query ? nx::odbc_common::kQuery : nx::odbc_common::kFixedTable);
  settings.SetTable(u"readings");
  settings.SetQuery(u"SELECT * FROM readings");
  settings.SetQueryInterval(100);
  host.StartChannel(channel);
  std::vector<FakeTag*> added;
  for (int i = 0; i < tags; ++i) {
    const std::string row = std::to_string(1 + i * (kRows / tags));
    const std::u16string address = Wide(query ? "level [" + row + "]" : "readings [" + row + "].level");
    FakeTag& tag = device.AddTag(address.c_str(), address.c_str(), DATATYPE_DOUBLE, 100);
    host.AddTag(tag);
    host.StartScan(tag);
    added.push_back(&tag);
  }
  std::atomic<bool> stop{false};
  std::thread ticker([&] {
    while (!stop.load()) {
      host.Tick().Advance(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::size_t reads = 0;
  std::vector<std::size_t> seen(added.size());
  for (auto _ : state) {
    // One more read of every tag.
    for (std::size_t i = 0; i < added.size(); ++i) seen[i] = added[i]->reports.Count();
    for (std::size_t i = 0; i < added.size(); ++i) {
      if (!added[i]->reports.WaitForCount(seen[i] + 1, std::chrono::seconds(30))) state.SkipWithError("no read");
    }
    for (std::size_t i = 0; i < added.size(); ++i) reads += added[i]->reports.Count() - seen[i];
  }
  stop.store(true);
  ticker.join();
  state.counters["reads_per_s"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_TagReads, fixed_table, false)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TagReads, query, true)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
