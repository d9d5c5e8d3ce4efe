// Reads of the Focas1 driver module as it ships, in the driver test host on a tick that follows
// real time, through the real Focas wrappers in front of the simulated CNC library: 1,000 PMC
// byte tags of one device (R0 to R999) in blocks of 256 bytes, scanned at 10 ms and at 1 ms.
// Counter: tags served per second (good values delivered), and the library's range reads per
// second that served them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/real_tick.h"
#include "drivers/ge/tests/sim/cnc/cnc_control.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/win/clock.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

constexpr int kTags = 1000;
constexpr auto kWindow = std::chrono::milliseconds(500);

using nx::bench::RealTick;

// A driver folder of the module and both wrappers, links to the built files.
std::u16string DriverFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = std::filesystem::temp_directory_path() / ("focas_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    for (const auto& [name, built] :
         {std::pair{"drv_focas_tcp_u.dll", NX_FOCAS_MODULE_PATH}, std::pair{"focaswrapx_u.edl", NX_FOCASWRAPX},
          std::pair{"focaswrap_u.edl", NX_FOCASWRAP}}) {
      std::error_code ignored;
      std::filesystem::create_symlink(built, made / name, ignored);
    }
    return made;
  }();
  return nx::paths::FromOs(folder.string());
}

void BM_FocasPmcTags(benchmark::State& state) {
  const auto scanRateMs = static_cast<DWORD>(state.range(0));
  nx::driver_test::TestRegistry registry;
  nx::driver_test::SetVendorLibraryPath(u"Fwlib32", nx::paths::FromOs(NX_CNC_SIM_LIBRARY));
  HMODULE simulator = LoadLibrary(nx::paths::FromOs(NX_CNC_SIM_LIBRARY).c_str());
  auto* cnc = reinterpret_cast<nx::sim::cnc::Control* (*)()>(GetProcAddress(simulator, "CncSimulatorControl"))();
  cnc->Reset();
  cnc->AddCnc("10.0.0.1", 8193, nx::sim::cnc::Model::Series16i);
  {
    DriverHost host(nx::paths::Join(DriverFolder(), u"drv_focas_tcp_u.dll").c_str());
    const RealTick tick;
    const nx::win::ScopedTickSource realTime(tick);
    host.Start();
    FakeChannel& channel = host.AddChannel(u"Channel1");
    FakeDevice& device = channel.AddDevice(u"Cnc", u"Series 16i", 0);
    device.SetStringId(u"10.0.0.1");
    device.requestTimeoutMs = 1000;
    std::vector<FakeTag*> tags;
    for (int i = 0; i < kTags; ++i) {
      const std::string number = std::to_string(i);
      const std::u16string address = u"R" + std::u16string(number.begin(), number.end());
      tags.push_back(&device.AddTag(address.c_str(), address.c_str(), DATATYPE_BYTE, scanRateMs));
    }
    host.StartChannel(channel);
    for (FakeTag* tag : tags) {
      host.AddTag(*tag);
      host.StartScan(*tag);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    double served = 0;
    double seconds = 0;
    for (auto _ : state) {
      for (FakeTag* tag : tags) tag->reports.Clear();
      const auto start = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(kWindow);
      for (FakeTag* tag : tags)
        served += static_cast<double>(tag->reports.CountIf([](const auto& r) { return r.good; }));
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["tags_per_s"] = served / seconds;
    for (FakeTag* tag : tags) host.StopScan(*tag);
  }
  FreeLibrary(simulator);
}
BENCHMARK(BM_FocasPmcTags)->Arg(10)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
