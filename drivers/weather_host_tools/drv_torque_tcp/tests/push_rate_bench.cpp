// Last tightening results (MID 0061, revision 1) that a device's link stores and acknowledges
// per second, pushed by the controller simulator over loopback TCP one at a time and in bursts
// of 64 in one segment.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "drivers/protocols/open_protocol/mids.h"
#include "drivers/weather_host_tools/drv_torque_tcp/torque_link.h"
#include "drivers/weather_host_tools/tests/sim/torque_controller_codec.h"
#include "tests/sim/sockets.h"

namespace {

namespace mid = nx::open_protocol::mid;
namespace sim = nx::sim;
namespace torque = nx::torque;

// The smallest owner a link can work with: default settings, always in use, device errors ignored.
// The flags are atomic because the benchmark polls them while the link does its work.
class Owner final : public torque::TorqueLinkOwner {
 public:
  torque::TorqueSettings Settings() override { return {}; }
  bool InUse() override { return true; }
  void OnJobDone(const torque::LinkJob&, const torque::JobOutcome& outcome) override {
    // The result is stored before done, so whoever sees done as true also reads the final outcome.
    subscribed.store(outcome.success);
    done.store(true);
  }
  void OnDeviceError(bool) override {}
  std::atomic<bool> done{false};
  std::atomic<bool> subscribed{false};
};

void LastResultPushes(benchmark::State& state) {
  const auto burst = static_cast<std::size_t>(state.range(0));
  sim::TorqueControllerCodec codec;
  sim::Simulator simulator(codec);
  sim::TcpServer server(simulator);
  Owner owner;
  torque::CTorqueLink link(owner, {.peer = {.remote = server.Endpoint()}, .timeoutMs = 1000, .connectTimeoutMs = 1000});
  // Pushes are measured only after the subscription has been accepted. A refusal skips the
  // benchmark, as the loop below would otherwise wait for acknowledgements that might not come.
  link.Submit({.id = 1,
               .kind = torque::RequestKind::Subscribe,
               .request = *torque::ReadRequest(torque::TagGroup::Ltr, {}),
               .timeoutMs = 1000});
  while (!owner.done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!owner.subscribed.load()) {
    state.SkipWithError("the subscription failed");
    return;
  }
  // The segment is built once outside the timed loop, so composing messages doesn't count towards
  // the result.
  sim::Bytes segment;
  for (std::size_t i = 0; i < burst; ++i) {
    const sim::Bytes one =
        sim::ControllerMessage(mid::kLastResult, sim::LastResultRevision1("001530", static_cast<std::uint32_t>(i)));
    segment.insert(segment.end(), one.begin(), one.end());
  }
  for (auto _ : state) {
    // The count is taken before sending, so no acknowledgement is missed. With 128 already counted
    // and a burst of 64, the iteration ends at 192.
    const std::size_t before = codec.Count(mid::kLastResult + 1);
    server.SendUnasked({{.bytes = segment}});
    while (codec.Count(mid::kLastResult + 1) < before + burst) std::this_thread::yield();
  }
  // Each iteration handles a whole burst, hence the product; kIsRate divides it by the elapsed
  // time. Real time is used because the calling thread mainly waits.
  state.counters["pushes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * burst), benchmark::Counter::kIsRate);
}
BENCHMARK(LastResultPushes)->Arg(1)->Arg(64)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
