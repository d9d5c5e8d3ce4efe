// The read cycle of 500 "TwinCAT PLC" tags through the driver module as it ships (the driver
// test host, the ADS wrapper and the TcAdsDll stand-in) against the simulated controller over
// TCP: the wall time of a cycle and the frames it sends (requests and replies), and beside it in
// the same run the npm ads-client reading the same 500 symbols with one sum read, with the
// ratio of the two times. A cycle's time includes the device thread's 10 ms pause on the test's
// tick, which runs five times faster than the real clock (2 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "drivers/protocols/ads/ams_frames.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/running_tick.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/twincat_optilogic/tests/sim/ads/ads_target.h"
#include "platform/paths/paths.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace {

using namespace nx::ads;
using namespace std::chrono_literals;

constexpr int kTags = 500;
constexpr std::uint32_t kMemory = 0x4020;
const AmsAddress kTarget{{5, 12, 34, 56, 1, 1}, 801};

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::size_t GoodReports(const std::vector<nx::driver_test::FakeTag*>& tags) {
  std::size_t good = 0;
  for (const auto* tag : tags) good += tag->reports.CountIf([](const nx::driver_test::TagReport& r) { return r.good; });
  return good;
}

// The npm ads-client's milliseconds per sum read of the symbols, or 0 when it failed.
double AdsClientMsPerRead(std::uint16_t port) {
  const nx::test::CommandRun run =
      nx::test::RunCommand("node " NX_ADS_PEER_DIR "/ads_client_read_bench.js " + std::to_string(port) +
                           " 5.12.34.56.1.1 801 " + std::to_string(kTags) + " 2 50");
  const std::size_t at = run.output.find("ms_per_read ");
  if (at == std::string::npos) std::fprintf(stderr, "%s\n", run.output.c_str());
  return run.status == 0 && at != std::string::npos ? std::stod(run.output.substr(at + 12)) : 0;
}

void BM_ReadCycleOf500Tags(benchmark::State& state) {
  nx::sim::ads::AdsTarget target(kTarget);
  target.AddArea(kMemory, 2 * kTags);
  for (int i = 0; i < kTags; ++i) {
    target.AddSymbol({"MAIN.V" + std::to_string(i), kMemory, static_cast<std::uint32_t>(2 * i), 2, "INT", 2});
  }
  nx::sim::Simulator simulator(target);
  nx::sim::TcpServer server(simulator);
  nx::driver_test::SetVendorLibraryPath(u"TcAdsDll", nx::paths::FromOs(NX_TCADSDLL));
  nx::driver_test::SetHostString(u"ADS", u"Routes", Wide("5.12.34.56.1.1=127.0.0.1:" + std::to_string(server.Port())));
  nx::driver_test::SetHostString(u"ADS", u"Local Net ID", u"127.0.0.1.1.1");
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("adsdrv_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::create_symlink(NX_ADSDRV_MODULE, folder / "adsdrv_u.dll");
  std::filesystem::create_symlink(NX_ADSWRAP, folder / "adswrap.edl");
  double cycleMs = 0;
  {
    nx::driver_test::DriverHost host(nx::paths::FromOs((folder / "adsdrv_u.dll").string()).c_str());
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"PLC", u"TwinCAT PLC", 1);
    device.SetStringId(u"5.12.34.56.1.1");
    device.requestTimeoutMs = 5000;
    nx::driver_test::RunningTick ticking(host.Tick());
    host.Start();
    host.StartChannel(channel);
    std::vector<std::u16string> names;
    std::vector<nx::driver_test::FakeTag*> tags;
    for (int i = 0; i < kTags; ++i) names.push_back(Wide("T" + std::to_string(i)));
    for (int i = 0; i < kTags; ++i) {
      tags.push_back(&device.AddTag(names[static_cast<std::size_t>(i)].c_str(),
                                    Wide("MAIN.V" + std::to_string(i)).c_str(), DATATYPE_WORD, 10));
      host.AddTag(*tags.back());
      host.StartScan(*tags.back());
    }
    const auto warmUp = std::chrono::steady_clock::now() + 30s;
    while (GoodReports(tags) < 2 * static_cast<std::size_t>(kTags) && std::chrono::steady_clock::now() < warmUp) {
      std::this_thread::sleep_for(10ms);
    }
    if (GoodReports(tags) < static_cast<std::size_t>(kTags)) state.SkipWithError("the tags were not read");
    double seconds = 0;
    std::size_t cycles = 0;
    std::size_t requests = 0;
    std::size_t reads = 0;
    for (auto _ : state) {
      target.ClearCounts();
      const std::size_t before = GoodReports(tags);
      const auto start = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(1s);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      cycles += target.Requests(kGroupSumRead);
      requests += target.Requests(kGroupSumRead) + target.Requests(kGroupSumReadWrite);
      reads += GoodReports(tags) - before;
      state.SetIterationTime(seconds);
    }
    cycleMs = cycles > 0 ? seconds * 1000 / static_cast<double>(cycles) : 0;
    state.counters["cycle_ms"] = cycleMs;
    state.counters["tags_per_cycle"] = cycles > 0 ? static_cast<double>(reads) / static_cast<double>(cycles) : 0;
    // Each request is one frame out and one reply in.
    state.counters["frames_per_cycle"] =
        cycles > 0 ? 2.0 * static_cast<double>(requests) / static_cast<double>(cycles) : 0;
    host.Stop();
  }
  std::filesystem::remove_all(folder);
  // The client comes once the driver has gone, so that neither's reads slow the other's.
  const double client = AdsClientMsPerRead(server.Port());
  state.counters["ads_client_sum_read_ms"] = client;
  state.counters["cycle_to_ads_client"] = client > 0 ? cycleMs / client : 0;
  if (client == 0) state.SkipWithError("the npm ads-client did not read");
}

}  // namespace

BENCHMARK(BM_ReadCycleOf500Tags)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
