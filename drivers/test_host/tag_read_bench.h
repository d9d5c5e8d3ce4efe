// The measure of a tag-read benchmark through a driver as it ships: the host's tick moved on as
// real time passes, then the good reports of the scanned tags counted over a run. Reported as
// the tag reads per second with good quality on the real clock and the process's CPU time per
// tag read. For benchmark programs only (Google Benchmark).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/fake_tag.h"

namespace nx::driver_test {

// Moves the host's tick on as real time passes, for `ms` of real time.
inline void RunTicks(DriverHost& host, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    host.Tick().Advance(10);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// After `warmUpMs` of ticks, the state's iterations each run `runMs` and count the good reports.
inline void MeasureTagReads(benchmark::State& state, DriverHost& host, const std::vector<FakeTag*>& tags,
                            int warmUpMs = 500, int runMs = 3000) {
  const auto goods = [&] {
    std::size_t good = 0;
    for (const FakeTag* tag : tags) good += tag->reports.CountIf([](const TagReport& r) { return r.good; });
    return good;
  };
  const auto cpuSeconds = [] { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; };
  RunTicks(host, warmUpMs);
  if (goods() == 0) {
    state.SkipWithError("no tag was read");
    return;
  }
  std::size_t reads = 0;
  double seconds = 0;
  double cpu = 0;
  for (auto _ : state) {
    const std::size_t before = goods();
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    RunTicks(host, runMs);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += cpuSeconds() - cpuBefore;
    reads += goods() - before;
    state.SetIterationTime(seconds);
  }
  state.counters["tag_reads_per_s"] = static_cast<double>(reads) / seconds;
  state.counters["cpu_us_per_read"] = reads > 0 ? cpu * 1e6 / static_cast<double>(reads) : 0;
}

}  // namespace nx::driver_test
