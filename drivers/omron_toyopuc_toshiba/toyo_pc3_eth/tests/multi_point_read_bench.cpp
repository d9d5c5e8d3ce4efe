// "#" block reads per second by the driver module as it ships against the simulated PC2 on
// loopback TCP: one device whose "#" Word tags (8, 128 and 200 of them: one, one and two frames)
// form one multi-point block, scanned at 10 ms; a block read is a read of all its members. The
// CPU each tag read takes beside it. Rates are on the real clock.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/toyopuc_controller.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

constexpr int kRunMs = 3000;

std::u16string Hex4(int value) {
  std::u16string text;
  for (int shift = 12; shift >= 0; shift -= 4) text.push_back(u"0123456789ABCDEF"[(value >> shift) & 0xF]);
  return text;
}

void BM_MultiPointBlockReads(benchmark::State& state) {
  const auto members = static_cast<int>(state.range(0));
  nx::sim::ToyopucController controller;
  nx::sim::Simulator simulator(controller);
  nx::sim::TcpServer server(simulator, nx::sim::TestLoopbackAddress(), 0);
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) {
    state.SkipWithError("the driver did not load");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"PLC1", u"PC2/PC2 Interchange", 0);
  device.SetStringId(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()).c_str());
  device.requestTimeoutMs = 1000;
  CXmlFile xml;
  const std::u16string body =
      u"<Device><Port>" + nx::text::Utf8ToUtf16(std::to_string(server.Port())) + u"</Port></Device>";
  if (xml.OpenFragment(body.c_str())) {
    device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
  }
  std::vector<FakeTag*> tags;
  for (int m = 0; m < members; ++m) {
    const std::u16string address = u"#D" + Hex4(m);
    tags.push_back(&device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, 10));
  }
  host.StartChannel(channel);
  host.ScanTags(tags);
  nx::driver_test::MeasureTagReads(state, host, tags, 1000, kRunMs);
  state.counters["block_reads_per_s"] = state.counters["tag_reads_per_s"] / members;
  host.StopChannel(channel);
  host.Stop();
}

BENCHMARK(BM_MultiPointBlockReads)
    ->ArgName("members")
    ->Arg(8)
    ->Arg(128)
    ->Arg(200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
