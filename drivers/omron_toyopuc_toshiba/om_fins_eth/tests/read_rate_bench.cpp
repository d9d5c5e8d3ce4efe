// Tag reads per second by the driver module as it ships against the simulated CS1 on loopback
// UDP, with 1 and 64 devices (each reading ten words in ten blocks of their own), and the CPU
// each read takes; beside it, in the same run, the npm omron-fins client reading the same
// simulator one read after the other. Rates are on the real clock.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/fins_controller.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

constexpr int kRunMs = 3000;
constexpr int kTagsPerDevice = 10;
constexpr int kBlockWords = 256;  // the default request size of 512 bytes

struct Controller {
  nx::sim::FinsController plc;
  nx::sim::Simulator simulator{plc};
  nx::sim::UdpServer server{simulator, nx::sim::TestLoopbackAddress(), 0};
};

void LoadXml(CCustomProp* prop, const std::u16string& body, const WCHAR* root) {
  CXmlFile xml;
  if (xml.OpenFragment(body.c_str())) prop->Load(&xml, xml.GetElement(nullptr, nullptr, root, false), nullptr);
}

void BM_TagReadsThroughTheDriver(benchmark::State& state) {
  const auto devices = static_cast<int>(state.range(0));
  Controller controller;
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) {
    state.SkipWithError("the driver did not load");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  LoadXml(channel.CustomProp(),
          u"<Channel><Port>" + nx::text::Utf8ToUtf16(std::to_string(controller.server.Port())) + u"</Port></Channel>",
          u"Channel");
  std::vector<FakeTag*> tags;
  for (int d = 0; d < devices; ++d) {
    const std::u16string name = u"PLC" + nx::text::Utf8ToUtf16(std::to_string(d));
    auto& device = channel.AddDevice(name.c_str(), u"CS1", d);
    device.SetStringId(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()).c_str());
    device.requestTimeoutMs = 1000;
    for (int t = 0; t < kTagsPerDevice; ++t) {
      const std::u16string address = u"D" + nx::text::Utf8ToUtf16(std::to_string(kBlockWords * t));
      tags.push_back(&device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, 10));
    }
  }
  host.StartChannel(channel);
  host.ScanTags(tags);
  nx::driver_test::MeasureTagReads(state, host, tags, 1000, kRunMs);
  host.StopChannel(channel);
  host.Stop();
}

// omron-fins reading one word after the other for the same time against the same simulator.
void BM_OmronFinsClientReads(benchmark::State& state) {
  const std::string node = NX_NODE_PROGRAM;
  if (node.empty() || !std::filesystem::exists(std::string(NX_OMRON_FINS_DIR) + "/node_modules/omron-fins")) {
    state.SkipWithError("omron-fins is not installed (scripts/setup-deps)");
    return;
  }
  Controller controller;
  const std::string address = nx::text::Utf16ToUtf8(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()));
  double reads = 0;
  for (auto _ : state) {
    const std::string output = nx::test::RunCommand(node + " " + NX_OMRON_FINS_DIR + "/client.js " + address + " " +
                                                    std::to_string(controller.server.Port()) +
                                                    " bench:D0:1:" + std::to_string(kRunMs) + " 2>/dev/null")
                                   .output;
    const auto at = output.find("\"reads\":");
    if (at == std::string::npos) {
      state.SkipWithError("omron-fins gave no count");
      return;
    }
    reads += std::stod(output.substr(at + 8));
    state.SetIterationTime(kRunMs / 1000.0);
  }
  state.counters["tag_reads_per_s"] = reads * 1000.0 / (kRunMs * static_cast<double>(state.iterations()));
}

BENCHMARK(BM_TagReadsThroughTheDriver)
    ->ArgName("devices")
    ->Arg(1)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OmronFinsClientReads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
