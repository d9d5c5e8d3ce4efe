// Tag reads per second by the DX driver module as it ships against simulated recorders on
// loopback TCP, with 1 and 8 recorders on one channel (each a DX2048 of its own at a loopback
// address of its own, on the recorders' fixed port): each recorder's 48 channels are read in
// one block; with the CPU each read takes and the threads the driver runs. Rates are on the
// real clock. No other program speaks the recorders' protocol, so no third-party client runs
// beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/channel_churn.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tag_read_bench.h"
#include "drivers/yokogawa/tests/sim/recorder_sim.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;

constexpr int kChannels = 48;
constexpr std::uint16_t kRecorderPort = 34260;

// The recorders take addresses from 127.0.34.1 on.
std::uint32_t RecorderAddress(int index) { return (127u << 24) | (34u << 8) | static_cast<std::uint32_t>(index + 1); }

struct Recorder {
  explicit Recorder(int index) : address(RecorderAddress(index)) {
    recorder.SetModel("DX2000", false);
    for (int channel = 1; channel <= kChannels; ++channel)
      recorder.SetChannel(channel, static_cast<std::int16_t>(channel), 1);
  }
  std::uint32_t address;
  nx::sim::RecorderSim recorder;
  nx::sim::Simulator simulator{recorder};
  nx::sim::TcpServer server{simulator, address, kRecorderPort};
};

void BM_TagReadsThroughTheDriver(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Recorder>> recorders;
  for (int r = 0; r < count; ++r) {
    recorders.push_back(std::make_unique<Recorder>(r));
    if (!recorders.back()->server.Listening()) {
      state.SkipWithError("a simulated recorder could not listen");
      return;
    }
  }
  const std::size_t threadsBefore = nx::driver_test::ProcessThreadCount();
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) {
    state.SkipWithError("the driver did not load");
    return;
  }
  auto& channel = host.AddChannel(u"Channel1");
  std::vector<FakeTag*> tags;
  for (int r = 0; r < count; ++r) {
    const std::u16string name = u"Recorder" + nx::text::Utf8ToUtf16(std::to_string(r));
    auto& device = channel.AddDevice(name.c_str(), u"DX2048", r);
    device.SetStringId(nx::kit::FormatIpv4(recorders[static_cast<std::size_t>(r)]->address).c_str());
    device.requestTimeoutMs = 1000;
    device.connectTimeoutS = 3;
    for (int c = 1; c <= kChannels; ++c) {
      char address[8];
      std::snprintf(address, sizeof address, "CH%02d", c);
      const std::u16string text = nx::text::Utf8ToUtf16(address);
      FakeTag& tag = device.AddTag(text.c_str(), text.c_str(), DATATYPE_DOUBLE, 10);
      tag.readWrite = 0;  // the channels' values are read only
      tags.push_back(&tag);
    }
  }
  host.StartChannel(channel);
  host.ScanTags(tags);
  nx::driver_test::MeasureTagReads(state, host, tags, 2000);

  state.counters["driver_threads"] = static_cast<double>(
      nx::driver_test::ProcessThreadCount() - std::min(threadsBefore, nx::driver_test::ProcessThreadCount()));
  host.StopChannel(channel);
  host.Stop();
}

BENCHMARK(BM_TagReadsThroughTheDriver)
    ->ArgName("recorders")
    ->Arg(1)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
