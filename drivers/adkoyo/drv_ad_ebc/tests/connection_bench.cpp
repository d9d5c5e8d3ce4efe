// I/O image reads through EBC device connections against simulated bases on loopback UDP, one
// connection a device: each iteration reads the whole image of every device at once (an "H2"
// base with a 16-point input and an 8-point output module), on the real clock; reported as
// reads per second and the process's CPU time per read, for 1 and 64 devices. No packaged peer
// speaks the protocol, so the simulated bases are the only ones.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <future>
#include <memory>
#include <vector>

#include "drivers/adkoyo/drv_ad_ebc/connection.h"
#include "drivers/adkoyo/tests/sim/koyo/ebc_base.h"
#include "drivers/kit/transport/event_loop.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::ebc::EbcConnection;
using nx::ebc::EbcOutcome;
using nx::koyo::EbcFunction;
using nx::koyo::EbcResult;

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

struct Device {
  Device() : base(nx::sim::EbcBase::Model::H2, 0), simulator(base), server(simulator, nx::sim::TestLoopbackAddress()) {
    base.SetModules({{.base = 0, .slot = 1, .description = {1, 0x10, 16, 0, 0, 0}, .blocks = {{3, {0x34, 0x12}}}},
                     {.base = 0, .slot = 2, .description = {1, 0x11, 0, 8, 0, 0}, .blocks = {{4, {0x00}}}}});
  }
  nx::sim::EbcBase base;
  nx::sim::Simulator simulator;
  nx::sim::UdpServer server;
  std::promise<EbcOutcome> outcome;
  std::unique_ptr<EbcConnection> connection;
};

void BM_ImageReadsOverUdp(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  nx::kit::EventLoop loop;
  std::vector<std::unique_ptr<Device>> devices;
  for (std::size_t i = 0; i < count; ++i) devices.push_back(std::make_unique<Device>());
  if (!loop.Start()) {
    state.SkipWithError("no event loop");
    return;
  }
  for (auto& device : devices) {
    if (!device->server.Listening()) {
      state.SkipWithError("no loopback socket");
      return;
    }
    Device* d = device.get();
    d->connection = std::make_unique<EbcConnection>(
        loop,
        nx::ebc::EbcConnectionHandlers{.done = [d](const EbcOutcome& outcome) { d->outcome.set_value(outcome); }});
    d->connection->Reconfigure({.remote = d->server.Endpoint()}, 1000);
  }
  const auto readAll = [&] {
    std::vector<std::future<EbcOutcome>> done;
    for (auto& device : devices) {
      device->outcome = std::promise<EbcOutcome>();
      done.push_back(device->outcome.get_future());
      device->connection->Submit({.expect = {.function = EbcFunction::ReadImage, .minImageBytes = 9},
                                  .stream = nx::koyo::EbcStreamShape{},
                                  .build = [](std::uint16_t s) { return nx::koyo::EbcReadImage(s, 0); },
                                  .attempts = 1,
                                  .timeoutMs = 1000});
    }
    bool good = true;
    for (auto& d : done) {
      good = good && d.wait_for(std::chrono::seconds(5)) == std::future_status::ready &&
             d.get().result == EbcResult::Success;
    }
    return good;
  };
  if (!readAll()) {
    state.SkipWithError("a base did not answer");
    return;
  }
  std::size_t reads = 0;
  const double cpuBefore = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!readAll()) {
      state.SkipWithError("a read failed");
      break;
    }
    reads += count;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["reads_per_s"] = static_cast<double>(reads) / seconds;
  state.counters["cpu_us_per_read"] = reads > 0 ? (CpuSeconds() - cpuBefore) * 1e6 / static_cast<double>(reads) : 0;
  for (auto& device : devices) device->connection.reset();
  loop.Stop();
}

BENCHMARK(BM_ImageReadsOverUdp)->Arg(1)->Arg(64)->Iterations(500)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
