// Tag reads through the EBC driver as it ships, in the driver test host, against simulated "H2"
// bases on loopback UDP: each device scans the 16 input points and 8 output points of two
// modules of a base of its own (one loopback address each), for one device and for 64 on one
// channel. Reported as the tag reads per second with good quality on the real clock and the
// process's CPU time per tag read. No packaged peer speaks the protocol, so the simulated base
// is the only one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/adkoyo/tests/sim/koyo/ebc_base.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/protocols/koyo/ebc_frames.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

// One simulated base on its own loopback address, at the driver's default port.
struct Base {
  explicit Base(std::uint32_t address) : server(simulator, address, nx::koyo::kEbcDefaultPort) {
    base.SetModules({{.slot = 1, .description = {0x01, 0x10, 16, 0, 0, 0}, .blocks = {{3, {0x55, 0xAA}}}},
                     {.slot = 2, .description = {0x01, 0x11, 0, 8, 0, 0}, .blocks = {{4, {0x0F}}}}});
  }
  nx::sim::EbcBase base{nx::sim::EbcBase::Model::H2, 0};
  nx::sim::Simulator simulator{base};
  nx::sim::UdpServer server;
};

void AddScan(DriverHost& host, nx::driver_test::FakeDevice& device, const std::string& text,
             std::vector<FakeTag*>& tags) {
  const std::u16string address(text.begin(), text.end());
  FakeTag& scanned = device.AddTag(address.c_str(), address.c_str(), DATATYPE_BOOLEAN, 10);
  host.AddTag(scanned);
  host.StartScan(scanned);
  tags.push_back(&scanned);
}

void BM_TagReadsThroughTheDriver(benchmark::State& state) {
  const auto devices = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Base>> bases;
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) {
    state.SkipWithError("the driver did not load");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  host.StartChannel(channel);
  std::vector<FakeTag*> tags;
  for (int d = 0; d < devices; ++d) {
    const std::uint32_t address = nx::sim::TestLoopbackAddress() + static_cast<std::uint32_t>(d);
    Base& base = *bases.emplace_back(std::make_unique<Base>(address));
    const std::string name = "Base" + std::to_string(d);
    auto& device = channel.AddDevice(std::u16string(name.begin(), name.end()).c_str(), u"H2", 0);
    device.SetStringId(nx::kit::FormatIpv4(address).c_str());
    device.requestTimeoutMs = 1000;
    if (!base.server.Listening()) {
      state.SkipWithError("no simulated base");
      return;
    }
    for (int p = 0; p < 16; ++p) AddScan(host, device, "S1:DI" + std::to_string(p), tags);
    for (int p = 0; p < 8; ++p) AddScan(host, device, "S2:DO" + std::to_string(p), tags);
  }
  nx::driver_test::MeasureTagReads(state, host, tags);
  host.StopChannel(channel);
  host.Stop();
}

BENCHMARK(BM_TagReadsThroughTheDriver)
    ->ArgName("devices")
    ->Arg(1)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
