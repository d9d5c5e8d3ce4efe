// The simulator driver module as it ships, in the driver test host on a tick that follows real
// time: 100 tags scanned at 1,000 ms (50 constant registers and 50 ramping ones). Each iteration
// is one window of the scan; counters: the mean interval between the reads of a tag, its
// difference to the rate in percent, and the share of the intervals longer than 1.5 times the
// rate (a period skipped whole).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/read_intervals.h"
#include "bench/real_tick.h"
#include "drivers/test_host/driver_host.h"
#include "platform/win/clock.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

constexpr DWORD kRateMs = 1000;
constexpr int kTags = 100;
constexpr auto kWindow = std::chrono::seconds(10);

std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

void BM_SimulatorScanPeriod(benchmark::State& state) {
  DriverHost host(u"" NX_SIM_BASIC_MODULE);
  // After the host, which sets its own simulated tick.
  const nx::bench::RealTick tick;
  const nx::win::ScopedTickSource realTime(tick);
  if (!host.Start()) {
    state.SkipWithError("the simulator driver does not start");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"Device1", u"16 Bit Device", 1);
  host.StartChannel(channel);
  std::vector<FakeTag*> tags;
  for (int i = 0; i < kTags; ++i) {
    const std::string number = std::to_string(10000 + i / 2).substr(1);
    const std::u16string address = (i % 2 == 0 ? u"K" : u"R") + Widen(number);
    FakeTag& tag = device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, kRateMs);
    host.AddTag(tag);
    host.StartScan(tag);
    tags.push_back(&tag);
  }
  // Past the first reads: an added tag is read at once and again when its new rate's first
  // wait ends.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  nx::bench::ReadIntervals intervals;
  for (auto _ : state) {
    for (FakeTag* tag : tags) tag->reports.Clear();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kWindow);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    for (FakeTag* tag : tags) intervals.Add(tag->reports.Events(), kRateMs);
  }
  state.counters["interval_mean_ms"] = intervals.MeanMs();
  state.counters["off_rate_percent"] = 100.0 * (intervals.MeanMs() - kRateMs) / kRateMs;
  state.counters["interval_long_share"] = intervals.LongShare();
}
BENCHMARK(BM_SimulatorScanPeriod)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
