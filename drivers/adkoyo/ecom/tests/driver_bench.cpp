// Tag reads through the Ethernet module driver as it ships, in the driver test host, against
// simulated modules on loopback UDP: each device scans 126 V-memory words (two blocks of 63)
// from a module of its own, for one device and for 16 on one channel. Reported as the tag
// reads per second with good quality on the real clock and the process's CPU time per tag
// read. No packaged peer speaks the protocol, so the simulated module is the only one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/adkoyo/tests/sim/koyo/ecom_module.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/device_settings_xml.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

constexpr int kWordsPerDevice = 126;

// One simulated module on its own port.
struct Module {
  nx::sim::EcomModule memory;
  nx::sim::Simulator simulator{memory};
  nx::sim::UdpServer server{simulator, nx::sim::TestLoopbackAddress(), 0};
};

void BM_TagReadsThroughTheDriver(benchmark::State& state) {
  const auto devices = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Module>> modules;
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) {
    state.SkipWithError("the driver did not load");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  host.StartChannel(channel);
  const std::u16string address(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()));
  std::vector<FakeTag*> tags;
  for (int d = 0; d < devices; ++d) {
    Module& module = *modules.emplace_back(std::make_unique<Module>());
    const std::string name = "Module" + std::to_string(d);
    auto& device = channel.AddDevice(std::u16string(name.begin(), name.end()).c_str(), u"DL-06", 0);
    device.SetStringId(address.c_str());
    device.requestTimeoutMs = 1000;
    if (!module.server.Listening() ||
        !nx::driver_test::LoadDeviceSettings(device, nx::driver_test::CommunicationsXml(module.server.Port()))) {
      state.SkipWithError("no simulated module");
      return;
    }
    for (int w = 0; w < kWordsPerDevice; ++w) {
      const std::string text = "V" + std::to_string(2000 + w / 8 * 10 + w % 8);  // octal addresses
      const std::u16string tag(text.begin(), text.end());
      FakeTag& scanned = device.AddTag(tag.c_str(), tag.c_str(), DATATYPE_WORD, 10);
      host.AddTag(scanned);
      host.StartScan(scanned);
      tags.push_back(&scanned);
    }
  }
  nx::driver_test::MeasureTagReads(state, host, tags);
  host.StopChannel(channel);
  host.Stop();
}

BENCHMARK(BM_TagReadsThroughTheDriver)
    ->ArgName("devices")
    ->Arg(1)
    ->Arg(16)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
