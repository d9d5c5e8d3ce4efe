// Tag reads per second by the driver module as it ships against simulated Q-series PLCs on
// loopback TCP in 3E frames, with 1 and 64 devices on one channel (each device a PLC of its own):
// each device reads ten words that lie in ten blocks of their own; with the CPU each read takes.
// Beside it, in the same run, the npm mcprotocol client reads one simulated PLC in 3E frames,
// one read after the other. Rates are on the real clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/mitsubishi/tests/sim/melsec/mc_plc.h"
#include "drivers/test_host/device_settings_xml.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

constexpr int kTagsPerDevice = 10;
constexpr int kBlockWords = 254;  // the words of one read block of D registers
constexpr int kPeerRunMs = 3000;

struct Plc {
  nx::sim::McPlc plc;
  nx::sim::Simulator simulator{plc};
  nx::sim::TcpServer server{simulator, nx::sim::TestLoopbackAddress(), 0};
};

std::u16string Number(int value) { return nx::text::Utf8ToUtf16(std::to_string(value)); }

void BM_TagReadsThroughTheDriver(benchmark::State& state) {
  const auto devices = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Plc>> plcs;
  for (int d = 0; d < devices; ++d) plcs.push_back(std::make_unique<Plc>());
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) {
    state.SkipWithError("the driver did not load");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  std::vector<FakeTag*> tags;
  const std::u16string id = nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()) + u":255";
  for (int d = 0; d < devices; ++d) {
    auto& device = channel.AddDevice((u"PLC" + Number(d)).c_str(), u"Q Series", d);
    device.SetStringId(id.c_str());
    device.requestTimeoutMs = 1000;
    const std::uint16_t port = plcs[static_cast<std::size_t>(d)]->server.Port();
    if (!nx::driver_test::LoadDeviceSettings(
            device, nx::driver_test::CommunicationsXml(port, u"<Protocol>TCP/IP</Protocol>"))) {
      state.SkipWithError("the device's settings were refused");
      return;
    }
    for (int t = 0; t < kTagsPerDevice; ++t) {
      const std::u16string address = u"D" + Number(kBlockWords * t);
      tags.push_back(&device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, 10));
    }
  }
  host.StartChannel(channel);
  host.ScanTags(tags);
  nx::driver_test::MeasureTagReads(state, host, tags, 1000);
  host.StopChannel(channel);
  host.Stop();
}

// mcprotocol's reads of one word, one after the other, over a run of kPeerRunMs.
void BM_McProtocolReads(benchmark::State& state) {
  const std::string node = NX_NODE_PROGRAM;
  if (node.empty() || !std::filesystem::exists(std::string(NX_MCPROTOCOL_DIR) + "/node_modules/mcprotocol")) {
    state.SkipWithError("node or mcprotocol (scripts/setup-deps) is not installed");
    return;
  }
  Plc plc;
  const std::string host = nx::text::Utf16ToUtf8(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()));
  const std::string command = node + " " + NX_MCPROTOCOL_DIR + "/client.js " + host + " " +
                              std::to_string(plc.server.Port()) + " 3E bench:D0:" + std::to_string(kPeerRunMs) +
                              " 2>/dev/null";
  double reads = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::string output = nx::test::RunCommand(command).output;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    const auto at = output.find("\"reads\":");
    if (at == std::string::npos) {
      state.SkipWithError(("mcprotocol gave no count: " + output).c_str());
      return;
    }
    reads += std::stod(output.substr(at + 8));
  }
  state.counters["tag_reads_per_s"] = reads * 1000.0 / kPeerRunMs;
}

BENCHMARK(BM_TagReadsThroughTheDriver)
    ->ArgName("devices")
    ->Arg(1)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_McProtocolReads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
