// Reads of the Modbus Ethernet driver module as it ships, in the driver test host on a tick that
// follows real time, against libmodbus's TCP server; beside it libmodbus's own client doing the
// same reads from the same server in the same run.
//
// Two layouts: one device with 100 tags in 100 blocks (block size 1), and 100 devices with one
// tag each (a socket each, one request at a time on the channel's one worker). Each is scanned at
// 10 ms (10000 reads per second asked) and at 1 ms, which asks for more than the link carries
// (saturated). Counters: reads per second asked (the driver's scan) and delivered, and the CPU
// time per read of the process, in which only the client side runs: the server lives in a child
// process.
//
// The server sits on an address of a private network namespace (devices on loopback would be
// the driver's own local slaves), so the program needs the right to create one (root).
//
// A virtual machine's speed drifts by a factor of two and more within seconds, so that two
// clients measured one after the other are not compared fairly. Each benchmark therefore runs
// in several repetitions, the repetitions of all benchmarks in a random interleaving (on by
// default here), and the medians compare the two clients.
#include <benchmark/benchmark.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "platform/win/clock.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/peers/net_namespace.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
namespace peer = nx::modbus_tcp::test;

constexpr int kReadsPerLayout = 100;
constexpr auto kWindow = std::chrono::milliseconds(200);
// Windows per repetition, and repetitions per benchmark.
constexpr int kWindows = 5;
constexpr int kRepetitions = 7;

enum Layout : int { kOneDeviceHundredBlocks = 0, kHundredDevices = 1 };

void FillMap(modbus_mapping_t& map) {
  for (int i = 0; i < 100; ++i) map.tab_registers[i] = static_cast<std::uint16_t>(100 + i);
}

// The one server of the run, in a child process in the private network; false, with the
// reason, when the network cannot be made or the server does not listen.
bool StartServer(std::string& why) {
  static std::string failure;
  static const bool started = [] {
    if (!peer::EnterPrivateNetwork(failure)) return false;
    int ready[2];
    if (pipe(ready) != 0) {
      failure = "no pipe";
      return false;
    }
    const pid_t child = fork();
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(ready[0]);
      nx::modbus::test::LibmodbusTcpServer server(peer::kPeerAddressText, peer::kPeerPort, FillMap);
      const char listening = server.Listening() ? 1 : 0;
      (void)!write(ready[1], &listening, 1);
      for (;;) pause();
    }
    close(ready[1]);
    char listening = 0;
    if (child < 0 || read(ready[0], &listening, 1) != 1 || listening == 0)
      failure = "libmodbus's server does not listen";
    close(ready[0]);
    return failure.empty();
  }();
  why = failure;
  return started;
}

// The process's CPU time (user and system), in microseconds.
double ProcessCpuUs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto us = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
  return us(usage.ru_utime) + us(usage.ru_stime);
}

// The driver's tick as the server gives it: milliseconds of a steady clock.
class RealTick final : public nx::win::TickSource {
 public:
  DWORD Now() const override {
    const auto since = std::chrono::steady_clock::now() - start_;
    return 1000 + static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

// The peer's port; holding registers read one at a time (each tag a block of its own).
void Configure(FakeDevice& device) {
  CXmlFile xml;
  const std::u16string body = u"<Settings><Communications><Port>" + Widen(std::to_string(peer::kPeerPort)) +
                              u"</Port></Communications><BlockSizes><Holding>1</Holding></BlockSizes></Settings>";
  xml.OpenFragment(body.c_str());
  device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Settings", false), nullptr);
}

// The counters both clients report over the measured reads.
void Report(benchmark::State& state, double seconds, double reads, double cpuUs) {
  state.counters["delivered_per_s"] = reads / seconds;
  state.counters["cpu_us_per_read"] = reads > 0 ? cpuUs / reads : 0;
}

// Args: layout, scan rate in ms.
void BM_DriverReads(benchmark::State& state) {
  const auto layout = static_cast<Layout>(state.range(0));
  const auto scanRateMs = static_cast<DWORD>(state.range(1));
  std::string why;
  if (!StartServer(why)) {
    state.SkipWithError(("no server in a private network: " + why).c_str());
    return;
  }
  DriverHost host(NX_MODBUS_TCP_MODULE);
  const RealTick realTick;
  const nx::win::ScopedTickSource realTime(realTick);
  host.Start();
  FakeChannel& channel = host.AddChannel(u"Channel1");
  const int devices = layout == kHundredDevices ? kReadsPerLayout : 1;
  std::vector<FakeDevice*> deviceList;
  std::vector<FakeTag*> tags;
  for (int i = 0; i < devices; ++i) {
    const std::u16string name = u"Device" + Widen(std::to_string(i + 1));
    FakeDevice& device = channel.AddDevice(name.c_str(), u"Modbus", i + 1);
    deviceList.push_back(&device);
    device.SetStringId((u"<" + Widen(peer::kPeerAddressText) + u">." + Widen(std::to_string(i % 255 + 1))).c_str());
    device.requestTimeoutMs = 1000;
    device.driverNum = i;
    Configure(device);
    const int tagsOfDevice = layout == kHundredDevices ? 1 : kReadsPerLayout;
    for (int t = 0; t < tagsOfDevice; ++t) {
      const std::u16string address = u"4" + Widen(std::to_string(100001 + t)).substr(1);
      tags.push_back(
          &device.AddTag((u"Word" + Widen(std::to_string(t))).c_str(), address.c_str(), DATATYPE_WORD, scanRateMs));
    }
  }
  host.StartChannel(channel);
  for (FakeTag* tag : tags) {
    host.AddTag(*tag);
    host.StartScan(*tag);
  }
  // Until every tag has been read once (the first reads also connect).
  if (!channel.blockReads.WaitForCount(tags.size(), std::chrono::seconds(10))) {
    state.SkipWithError("the first reads did not come");
    return;
  }
  double seconds = 0;
  double reads = 0;
  double cpuUs = 0;
  bool failed = false;
  for (auto _ : state) {
    // The host's records start empty each window, so that keeping them costs what a server's
    // tag update would, not the growth of ever longer lists.
    channel.blockReads.Clear();
    for (FakeDevice* device : deviceList) device->errorStates.Clear();
    for (FakeTag* tag : tags) tag->reports.Clear();
    const double cpuBefore = ProcessCpuUs();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kWindow);
    const std::size_t done = channel.blockReads.Count();
    const double cpuAfter = ProcessCpuUs();
    const std::chrono::duration<double> window = std::chrono::steady_clock::now() - start;
    failed = failed || channel.blockReads.CountIf([](bool good) { return !good; }) != 0;
    state.SetIterationTime(window.count());
    seconds += window.count();
    reads += static_cast<double>(done);
    cpuUs += cpuAfter - cpuBefore;
  }
  if (failed) state.SkipWithError("a read failed");
  Report(state, seconds, reads, cpuUs);
  state.counters["asked_per_s"] = static_cast<double>(tags.size()) * 1000.0 / scanRateMs;
}

// The same reads, one after the other, with libmodbus's client: one context for the device of
// the first layout, one context per device for the second. Args: layout (the scan rate does not
// apply: the client reads as fast as it can).
void BM_LibmodbusClientReads(benchmark::State& state) {
  const auto layout = static_cast<Layout>(state.range(0));
  std::string why;
  if (!StartServer(why)) {
    state.SkipWithError(("no server in a private network: " + why).c_str());
    return;
  }
  const int contexts = layout == kHundredDevices ? kReadsPerLayout : 1;
  std::vector<modbus_t*> clients;
  for (int i = 0; i < contexts; ++i) {
    modbus_t* client = modbus_new_tcp(peer::kPeerAddressText, peer::kPeerPort);
    modbus_set_slave(client, i % 255 + 1);
    if (modbus_connect(client) != 0) {
      modbus_free(client);
      state.SkipWithError(
          ("libmodbus's client " + std::to_string(i) + " cannot connect: " + std::string(modbus_strerror(errno)))
              .c_str());
      break;
    }
    clients.push_back(client);
  }
  std::uint16_t value = 0;
  double seconds = 0;
  double reads = 0;
  double cpuUs = 0;
  for (auto _ : state) {
    if (clients.size() != static_cast<std::size_t>(contexts)) break;
    const double cpuBefore = ProcessCpuUs();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + kWindow;
    int done = 0;
    while (std::chrono::steady_clock::now() < end) {
      for (int r = 0; r < kReadsPerLayout; ++r) {
        modbus_t* client = clients[static_cast<std::size_t>(layout == kHundredDevices ? r : 0)];
        const int address = layout == kHundredDevices ? 0 : r;
        if (modbus_read_registers(client, address, 1, &value) != 1) state.SkipWithError("a read failed");
      }
      done += kReadsPerLayout;
    }
    const double cpuAfter = ProcessCpuUs();
    const std::chrono::duration<double> window = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(window.count());
    seconds += window.count();
    reads += done;
    cpuUs += cpuAfter - cpuBefore;
  }
  benchmark::DoNotOptimize(value);
  for (modbus_t* client : clients) {
    modbus_close(client);
    modbus_free(client);
  }
  Report(state, seconds, reads, cpuUs);
}

BENCHMARK(BM_DriverReads)
    ->ArgNames({"layout", "scan_ms"})
    ->Args({kOneDeviceHundredBlocks, 10})
    ->Args({kOneDeviceHundredBlocks, 1})
    ->Args({kHundredDevices, 10})
    ->Args({kHundredDevices, 1})
    ->UseManualTime()
    ->Iterations(kWindows)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibmodbusClientReads)
    ->ArgNames({"layout"})
    ->Arg(kOneDeviceHundredBlocks)
    ->Arg(kHundredDevices)
    ->UseManualTime()
    ->Iterations(kWindows)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The benchmark library's own main, with the repetitions interleaved at random unless the
// command line says otherwise.
int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  static char interleaved[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleaved);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
