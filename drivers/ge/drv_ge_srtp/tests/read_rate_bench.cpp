// Tag reads per second by the driver module as it ships against simulated controllers on
// loopback TCP, with 1, 16 and 256 devices on one channel (each device a controller of its
// own): each device reads ten registers that lie in ten blocks of their own; with the CPU each
// read takes and the threads the driver runs. Rates are on the real clock. No other program
// speaks SRTP, so no third-party client runs beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/ge/tests/sim/ge/srtp_controller.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/channel_churn.h"
#include "drivers/test_host/device_settings_xml.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

constexpr int kTagsPerDevice = 10;
constexpr int kBlockRegisters = 128;  // the default block size of 256 bytes

struct Controller {
  nx::sim::SrtpController plc;
  nx::sim::Simulator simulator{plc};
  nx::sim::TcpServer server{simulator, nx::sim::TestLoopbackAddress(), 0};
};

void BM_TagReadsThroughTheDriver(benchmark::State& state) {
  const auto devices = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Controller>> controllers;
  for (int d = 0; d < devices; ++d) controllers.push_back(std::make_unique<Controller>());
  const std::size_t threadsBefore = nx::driver_test::ProcessThreadCount();
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) {
    state.SkipWithError("the driver did not load");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  std::vector<FakeTag*> tags;
  for (int d = 0; d < devices; ++d) {
    const std::u16string name = u"PLC" + nx::text::Utf8ToUtf16(std::to_string(d));
    auto& device = channel.AddDevice(name.c_str(), u"PACSystems", d);
    device.SetStringId(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()).c_str());
    device.requestTimeoutMs = 1000;
    const std::uint16_t port = controllers[static_cast<std::size_t>(d)]->server.Port();
    if (!nx::driver_test::LoadDeviceSettings(device, nx::driver_test::CommunicationsXml(port))) {
      state.SkipWithError("the device's settings were refused");
      return;
    }
    for (int t = 0; t < kTagsPerDevice; ++t) {
      const std::u16string address = u"R" + nx::text::Utf8ToUtf16(std::to_string(1 + kBlockRegisters * t));
      tags.push_back(&device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, 10));
    }
  }
  host.StartChannel(channel);
  host.ScanTags(tags);
  nx::driver_test::MeasureTagReads(state, host, tags, 1000);
  state.counters["driver_threads"] = static_cast<double>(
      nx::driver_test::ProcessThreadCount() - std::min(threadsBefore, nx::driver_test::ProcessThreadCount()));
  host.StopChannel(channel);
  host.Stop();
}

BENCHMARK(BM_TagReadsThroughTheDriver)
    ->ArgName("devices")
    ->Arg(1)
    ->Arg(16)
    ->Arg(256)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
