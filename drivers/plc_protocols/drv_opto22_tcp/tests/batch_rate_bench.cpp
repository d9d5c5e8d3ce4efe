// Batch reads of 16 strategy variables per second by the driver module as it ships, against the
// control engine simulator on loopback TCP: one device of sixteen Long variables scanned as fast
// as the channel goes, with the memory-map simulator beside it unused. Rates are on the real
// clock; each batch reports its sixteen tags.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/plc_protocols/drv_opto22_tcp/settings.h"
#include "drivers/plc_protocols/tests/sim/opto22_engine_codec.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

constexpr int kBatchTags = 16;

void BM_BatchesOfSixteen(benchmark::State& state) {
  nx::sim::Opto22EngineCodec engine;
  nx::sim::Simulator simulator{engine};
  nx::sim::TcpServer server{simulator, nx::sim::TestLoopbackAddress(), 0};
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) {
    state.SkipWithError("the driver did not load");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"Device1", u"Opto22", 1);
  device.SetStringId(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()).c_str());
  device.requestTimeoutMs = 1000;
  device.driverNum = 1;
  static_cast<nx::opto22::COptoDeviceProp*>(device.CustomProp())->SetControlEnginePort(server.Port());
  host.StartChannel(channel);
  std::vector<FakeTag*> tags;
  for (int t = 0; t < kBatchTags; ++t) {
    const std::string name = "V" + std::to_string(t);
    engine.Serve("^" + name, nx::sim::LittleEndian(static_cast<std::uint32_t>(t)));
    const std::u16string address = u"I32;VALUE;" + nx::text::Utf8ToUtf16(name);
    FakeTag& tag = device.AddTag(address.c_str(), address.c_str(), DATATYPE_LONG, 10);
    host.AddTag(tag);
    tags.push_back(&tag);
  }
  for (FakeTag* tag : tags) host.StartScan(*tag);
  nx::driver_test::MeasureTagReads(state, host, tags);
  // Each batch reports its sixteen tags.
  state.counters["batches_per_s"] = state.counters["tag_reads_per_s"] / kBatchTags;
}
BENCHMARK(BM_BatchesOfSixteen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
