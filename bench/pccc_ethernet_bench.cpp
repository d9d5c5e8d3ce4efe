// The two Ethernet PCCC driver modules as they ship, in the driver test host on a tick that
// follows real time. The unsolicited server: requests per second (and the process's CPU per
// request) that 1, 16 and 64 controllers get answered, each sending 28-byte reads of 20 words
// back to back. The client: block reads per second of 100 N7 word tags of one SLC 5/05 against
// the simulated Ethernet device on loopback TCP, which answers at once.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/real_tick.h"
#include "drivers/ab_pccc/pcccnet/device_prop.h"
#include "drivers/ab_pccc/pcccserve/device_prop.h"
#include "drivers/test_host/driver_host.h"
#include "tests/sim/pccc/encap_device.h"
#include "tests/sim/pccc/pccc_controller.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

// Length of one iteration: the benchmark thread sleeps this long while other threads work, so
// three iterations measure about three seconds.
constexpr auto kWindow = std::chrono::seconds(1);

// Adds user and system time of the whole process, so the figure covers the client threads in this
// process as well as the driver. The microsecond parts are summed before the division: 700,000 and
// 600,000 give 1.3 s.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_PcccserveRequests(benchmark::State& state) {
  const std::uint16_t port = nx::sim::FreePort(nx::net::Protocol::Tcp, nx::net::kAnyAddress);
  DriverHost host(NX_PCCCSERVE_MODULE);
  // The host's own tick stands still unless told; the driver runs on real time here.
  nx::bench::RealTick tick;
  // Comes after the host, which sets a tick of its own, and after `tick`, so that it is undone
  // before the clock it points to is destroyed.
  nx::win::ScopedTickSource scope(tick);
  host.Start();
  FakeChannel& channel = host.AddChannel(u"Channel1");
  FakeDevice& device = channel.AddDevice(u"Device1", u"PLC-2", 1);
  // The port has to be on the device before the channel starts, as the clients below connect to
  // this same number.
  static_cast<nx::pcccserve::CUnsolDeviceProp*>(device.CustomProp())->SetPort(port);
  host.StartChannel(channel);
  // Polls until a controller can connect: at most 500 tries with 10 ms between them, so about 5 s
  // of sleeping. Each try builds a temporary controller that is gone again before the sleep.
  for (int i = 0; i < 500 && !nx::sim::PcccController(port).Connected(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const int clients = static_cast<int>(state.range(0));
  std::atomic<bool> run{true};
  std::atomic<std::uint64_t> answered{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    // Each thread has its own connection and its own transaction number, which starts at 1 and
    // wraps from 65535 to 0. It sends the next request when the last one is answered, so at most
    // `clients` requests are open at once. A failed exchange ends that thread. The captured locals
    // outlive the threads because of the join below.
    threads.emplace_back([&] {
      nx::sim::PcccController plc(port);
      std::uint16_t tns = 0;
      while (run.load() && plc.Exchange(nx::sim::EncapRead(0, 40, ++tns))) ++answered;
    });
  }
  std::uint64_t requests = 0;
  double seconds = 0;
  double cpu = 0;
  for (auto _ : state) {
    // The clients run on between windows, so only the growth of the shared count inside the window
    // is taken. Answers from before the first window are left out.
    const std::uint64_t before = answered.load();
    const double cpuBefore = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kWindow);
    requests += answered.load() - before;
    cpu += CpuSeconds() - cpuBefore;
    // The sleep can overrun, so the rate is divided by the time measured and not by the nominal
    // window.
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The clients finish while the channel still runs, so that their last exchange can still be
  // answered; the channel stops after the join.
  run.store(false);
  for (std::thread& t : threads) t.join();
  state.counters["requests_per_s"] = seconds > 0 ? static_cast<double>(requests) / seconds : 0;
  // For example, 0.5 s of CPU over 20,000 requests gives 25 microseconds each. With no requests
  // the counter is 0 instead of a division by zero.
  state.counters["cpu_us_per_request"] = requests > 0 ? cpu * 1e6 / static_cast<double>(requests) : 0;
  host.StopChannel(channel);
  host.Stop();
}
BENCHMARK(BM_PcccserveRequests)->Arg(1)->Arg(16)->Arg(64)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PcccnetReads(benchmark::State& state) {
  nx::sim::EncapDevice codec;
  codec.plc.AddFile(7, 200);
  nx::sim::Simulator simulator(codec);
  // Server, simulator and codec are each built on the one before, so they are declared in this
  // order and destroyed in reverse.
  nx::sim::TcpServer server(simulator, nx::net::kLoopbackAddress);
  DriverHost host(NX_PCCCNET_MODULE);
  nx::bench::RealTick tick;
  nx::win::ScopedTickSource scope(tick);
  host.Start();
  FakeChannel& channel = host.AddChannel(u"Channel1");
  FakeDevice& device = channel.AddDevice(u"Slc", u"SLC 5/05 Open", 1);
  device.SetStringId(u"127.0.0.1");
  device.attempts = 1;
  device.requestTimeoutMs = 1000;
  auto* prop = static_cast<nx::pcccnet::CAbEthDeviceProp*>(device.CustomProp());
  // This is a copy: the port and request size reach the device when `Change` hands it back, which
  // is done before the channel starts.
  nx::pcccnet::EthDeviceSettings settings = prop->Settings();
  settings.port = server.Port();
  // 64 bytes hold 32 words, so the 100 tags split into 32 + 32 + 32 + 4.
  settings.requestSize = 64;  // 100 words: four block reads
  prop->Change(settings);
  host.StartChannel(channel);
  for (int i = 0; i < 100; ++i) {
    const std::string number = std::to_string(i);
    // Digits are plain ASCII, so widening them character by character is exact: 7 becomes "N7:7",
    // and the tag is named "TN7:7".
    const std::u16string address = u"N7:" + std::u16string(number.begin(), number.end());
    FakeTag& tag = device.AddTag((u"T" + address).c_str(), address.c_str(), DATATYPE_WORD, 0);
    host.AddTag(tag);
    host.StartScan(tag);
  }
  // Lets the connection and the first reads pass before the first window opens.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::uint64_t requests = 0;
  double seconds = 0;
  for (auto _ : state) {
    const std::uint64_t before = simulator.Requests();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kWindow);
    requests += simulator.Requests() - before;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Counts the requests the simulator received, not tags: one pass over the 100 tags adds four.
  state.counters["reads_per_s"] = seconds > 0 ? static_cast<double>(requests) / seconds : 0;
  host.StopChannel(channel);
  host.Stop();
}
BENCHMARK(BM_PcccnetReads)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
