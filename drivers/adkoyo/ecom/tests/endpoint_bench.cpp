// Block reads through the Ethernet module endpoint against the simulated module on loopback
// UDP: each iteration one 63-word read (126 bytes, the largest block) with its acknowledge and
// response, on the real clock; reported as reads per second and the process's CPU time per
// read. No packaged peer speaks the protocol, so the simulated module is the only one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <future>

#include "drivers/adkoyo/ecom/endpoint.h"
#include "drivers/adkoyo/tests/sim/koyo/ecom_module.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/protocols/koyo/ecom_frames.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::ecom::EcomEndpoint;
using nx::ecom::EcomOutcome;

constexpr std::size_t kBlockBytes = 126;

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void BM_BlockReadsOverUdp(benchmark::State& state) {
  nx::sim::EcomModule module;
  nx::sim::Simulator simulator(module);
  nx::sim::UdpServer server(simulator, nx::sim::TestLoopbackAddress());
  nx::kit::EventLoop loop;
  if (!server.Listening() || !loop.Start()) {
    state.SkipWithError("no loopback socket or event loop");
    return;
  }
  std::promise<EcomOutcome>* waiting = nullptr;
  EcomEndpoint endpoint(loop, {.done = [&waiting](const EcomOutcome& outcome) { waiting->set_value(outcome); }});
  endpoint.Reconfigure({.remote = server.Endpoint()}, 1000);
  const auto read = [&] {
    std::promise<EcomOutcome> outcome;
    waiting = &outcome;
    std::future<EcomOutcome> done = outcome.get_future();
    endpoint.Submit({.build = [](std::uint16_t sequence) { return nx::koyo::EcomRead(sequence, 02001, kBlockBytes); },
                     .readBytes = kBlockBytes,
                     .attempts = 1,
                     .timeoutMs = 1000});
    return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready && done.get().success;
  };
  if (!read()) {
    state.SkipWithError("the module did not answer");
    return;
  }
  std::size_t reads = 0;
  const double cpuBefore = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!read()) {
      state.SkipWithError("a read failed");
      break;
    }
    ++reads;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["reads_per_s"] = static_cast<double>(reads) / seconds;
  state.counters["cpu_us_per_read"] = reads > 0 ? (CpuSeconds() - cpuBefore) * 1e6 / static_cast<double>(reads) : 0;
  loop.Stop();
}

BENCHMARK(BM_BlockReadsOverUdp)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
