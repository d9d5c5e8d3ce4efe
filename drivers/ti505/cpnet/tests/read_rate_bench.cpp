// Tags read per second by the driver module as it ships against the simulated CP module on
// loopback UDP, with 1 and 64 devices, plain and packed: each device reads ten words that lie in
// ten blocks of their own (ten plain frames a scan, or one packed frame of ten sub-requests),
// with the CPU each read takes. Rates are on the real clock. No other program speaks CAMP, so no
// third-party client runs beside it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "drivers/ti505/cpnet/tests/module_settings.h"
#include "drivers/ti505/tests/sim/ti505/cp_module_505.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

constexpr int kTagsPerDevice = 10;
constexpr int kBlockWords = 125;

void BM_TagReadsThroughTheDriver(benchmark::State& state) {
  const auto devices = static_cast<int>(state.range(0));
  const bool packed = state.range(1) != 0;
  state.SetLabel(packed ? "packed" : "plain");
  nx::sim::CpModule505 module;
  nx::sim::Simulator simulator(module);
  nx::sim::UdpServer server(simulator, nx::sim::TestLoopbackAddress(), 0);
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) {
    state.SkipWithError("the driver did not load");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  std::vector<FakeTag*> tags;
  for (int d = 0; d < devices; ++d) {
    const std::u16string name = u"Module" + nx::text::Utf8ToUtf16(std::to_string(d));
    auto& device = channel.AddDevice(name.c_str(), u"505-CP2572", d);
    device.SetStringId(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()).c_str());
    device.requestTimeoutMs = 1000;
    nx::ti505::testing::LoadModuleSettings(device, server.Port(), false, packed);
    for (int t = 0; t < kTagsPerDevice; ++t) {
      const std::u16string address = u"V" + nx::text::Utf8ToUtf16(std::to_string(1 + kBlockWords * t));
      tags.push_back(&device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, 10));
    }
  }
  host.StartChannel(channel);
  host.ScanTags(tags);
  nx::driver_test::MeasureTagReads(state, host, tags, 1000);
  host.StopChannel(channel);
  host.Stop();
}

BENCHMARK(BM_TagReadsThroughTheDriver)
    ->ArgNames({"devices", "packed"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({64, 0})
    ->Args({64, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
