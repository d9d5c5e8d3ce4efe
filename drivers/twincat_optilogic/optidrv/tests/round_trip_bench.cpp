// Round trips per second of the driver module as it ships against the simulated rack on loopback
// UDP: one device whose block of rack items is read as fast as the scans go (each read one
// datagram and its reply for the whole rack), with the tag reads it delivers and the CPU each
// takes. Rates are on the real clock. No other program speaks this protocol, so no third-party
// client runs beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/protocols/opti/opti_frames.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "drivers/twincat_optilogic/tests/sim/opti/opti_rack.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

// A scan faster than the ticks, so that a new read waits only for the one before.
constexpr DWORD kScanMs = 1;

void BM_RackRoundTrips(benchmark::State& state) {
  nx::sim::OptiRack rack;
  rack.SetSlot(0, {.type = 4, .subtype = 1, .image = {0x12, 0x34, 0x56, 0x78}});
  rack.SetSlot(1, {.type = 9, .subtype = 1, .image = {0x81}});
  rack.SetSlot(2, {.type = 18, .subtype = 1, .image = nx::sim::Bytes(16, 0x11)});
  nx::sim::Simulator simulator(rack);
  nx::sim::UdpServer server(simulator, nx::sim::TestLoopbackAddress(), nx::protocols::opti::kPort);
  DriverHost host(DRIVER_MODULE);
  if (!server.Listening() || !host.Start()) {
    state.SkipWithError("the simulator or the driver did not start");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"Rack1", u"N/A", 0);
  device.SetStringId((nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()) + u":1").c_str());
  device.requestTimeoutMs = 1000;
  std::vector<FakeTag*> tags;
  for (const char16_t* address : {u"S0:DI00", u"S0:DI31", u"S1:DO07", u"S2:AI01", u"S2:AI08"}) {
    FakeTag& tag = device.AddTag(address, address, DATATYPE_DEFAULT, kScanMs);
    tag.readWrite = 0;
    tags.push_back(&tag);
  }
  host.StartChannel(channel);
  host.ScanTags(tags);
  const std::uint64_t before = simulator.Requests();
  const auto start = std::chrono::steady_clock::now();
  nx::driver_test::MeasureTagReads(state, host, tags, 1000);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["round_trips_per_s"] = static_cast<double>(simulator.Requests() - before) / seconds;
  host.StopChannel(channel);
  host.Stop();
}

BENCHMARK(BM_RackRoundTrips)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
