// Reads of the Modbus Ethernet driver module as it ships, in the driver test host on a tick that
// follows real time, against libmodbus's TCP server; beside it libmodbus's own client doing the
// same reads from the same server in the same run.
//
// Three layouts: one device with 100 tags in 100 blocks (block size 1), 100 devices with one
// tag each (a socket each, one request at a time on the channel's one worker), and one device
// with one tag. The driver is scanned at 10 ms (10000 reads per second asked for 100 tags) and
// at 1 ms, which asks for more than the link carries (saturated). Counters: reads per second
// asked (the driver's scan) and delivered, the CPU time per read of the process, in which only
// the client side runs (the server lives in a child process), and the intervals between the
// reads of each tag: their mean and the share of them longer than 1.5 times the scan rate (a
// period skipped whole).
//
// The server sits on an address of a private network namespace (devices on loopback would be
// the driver's own local slaves), so the program needs the right to create one (root).
//
// A virtual machine's speed drifts by a factor of two and more within seconds, so that two
// clients measured one after the other are not compared fairly. The comparison therefore runs
// in pairs of windows: the driver saturated, then libmodbus's client with the driver paused,
// each pair on the same state of the machine; the medians of the pairs' ratios compare the two.
// The two clients connect to the server in turn, device by device, so that the server finds
// their connections at the same places among its own (see BM_DriverAgainstLibmodbus).
// The driver's own benchmarks run in repetitions interleaved at random (on by default here).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/read_intervals.h"
#include "bench/real_tick.h"
#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "platform/win/clock.h"
#include "tests/peers/libmodbus_tcp_server_process.h"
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
// Windows per repetition, and repetitions per benchmark; pairs of windows per comparison.
constexpr int kWindows = 5;
constexpr int kRepetitions = 7;
constexpr int kPairs = 25;

enum Layout : int { kOneDeviceHundredBlocks = 0, kHundredDevices = 1, kOneTag = 2 };

void FillMap(modbus_mapping_t& map) {
  for (int i = 0; i < 100; ++i) map.tab_registers[i] = static_cast<std::uint16_t>(100 + i);
}

// The one server of the run, in a child process in the private network; false, with the
// reason, when the network cannot be made or the server does not listen.
bool StartServer(std::string& why) {
  static std::string failure;
  static const bool started = [] {
    if (!peer::EnterPrivateNetwork(failure)) return false;
    // Lives as long as the process.
    static const nx::modbus::test::LibmodbusTcpServerProcess server(peer::kPeerAddressText, peer::kPeerPort, FillMap);
    failure = server.Failure();
    return server.Listening();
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

using nx::bench::RealTick;

std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

// The peer's port; holding registers read one at a time (each tag a block of its own).
void Configure(FakeDevice& device) {
  CXmlFile xml;
  const std::u16string body = u"<Settings><Communications><Port>" + Widen(std::to_string(peer::kPeerPort)) +
                              u"</Port></Communications><BlockSizes><Holding>1</Holding></BlockSizes></Settings>";
  xml.OpenFragment(body.c_str());
  device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Settings", false), nullptr);
}

// A stretch of measured reads.
struct Window {
  double seconds = 0;
  double reads = 0;
  double cpuUs = 0;

  double PerSecond() const { return seconds > 0 ? reads / seconds : 0; }
  double CpuUsPerRead() const { return reads > 0 ? cpuUs / reads : 0; }
  void Add(const Window& other) {
    seconds += other.seconds;
    reads += other.reads;
    cpuUs += other.cpuUs;
  }
};

// Runs `read` (which gives the reads it made) until the window has passed.
template <typename Reads>
Window MeasureWindow(Reads&& read) {
  const double cpuBefore = ProcessCpuUs();
  const auto start = std::chrono::steady_clock::now();
  const double reads = read(start + kWindow);
  const double cpuAfter = ProcessCpuUs();
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  return {.seconds = seconds.count(), .reads = reads, .cpuUs = cpuAfter - cpuBefore};
}

// The driver module in the test host with the layout's devices and tags, scanning them.
class DriverUnderTest {
 public:
  DriverUnderTest(Layout layout, DWORD scanRateMs)
      : m_host(NX_MODBUS_TCP_MODULE), m_realTime(m_tick), m_scanRateMs(scanRateMs) {
    m_host.Start();
    m_channel = &m_host.AddChannel(u"Channel1");
    const int devices = layout == kHundredDevices ? kReadsPerLayout : 1;
    for (int i = 0; i < devices; ++i) {
      const std::u16string name = u"Device" + Widen(std::to_string(i + 1));
      FakeDevice& device = m_channel->AddDevice(name.c_str(), u"Modbus", i + 1);
      m_devices.push_back(&device);
      device.SetStringId((u"<" + Widen(peer::kPeerAddressText) + u">." + Widen(std::to_string(i % 255 + 1))).c_str());
      device.requestTimeoutMs = 1000;
      device.driverNum = i;
      Configure(device);
      const int tagsOfDevice = layout == kOneDeviceHundredBlocks ? kReadsPerLayout : 1;
      for (int t = 0; t < tagsOfDevice; ++t) {
        const std::u16string address = u"4" + Widen(std::to_string(100001 + t)).substr(1);
        m_tags.push_back(
            &device.AddTag((u"Word" + Widen(std::to_string(t))).c_str(), address.c_str(), DATATYPE_WORD, scanRateMs));
      }
      m_firstTags.push_back(m_tags[m_tags.size() - static_cast<std::size_t>(tagsOfDevice)]);
    }
    m_host.StartChannel(*m_channel);
    for (FakeTag* tag : m_tags) m_host.AddTag(*tag);
  }

  std::size_t TagCount() const { return m_tags.size(); }
  std::size_t DeviceCount() const { return m_devices.size(); }
  bool Failed() const { return m_failed; }
  // Over the windows measured so far.
  const nx::bench::ReadIntervals& ReadIntervals() const { return m_intervals; }

  // Starts the scans and waits until every tag has been read once (the first reads also
  // connect); false when they do not come.
  bool Scan() {
    m_channel->blockReads.Clear();
    for (FakeTag* tag : m_tags) m_host.StartScan(*tag);
    return m_channel->blockReads.WaitForCount(m_tags.size(), std::chrono::seconds(10));
  }

  // Connects the socket of the device (an index into the devices): its first tag is read once,
  // which connects, and its scan stopped again. False when the read does not come.
  bool Connect(std::size_t device) {
    FakeTag& tag = *m_firstTags[device];
    m_channel->blockReads.Clear();
    m_host.StartScan(tag);
    const bool read = m_channel->blockReads.WaitForCount(1, std::chrono::seconds(10));
    m_host.StopScan(tag);
    WaitQuiet();
    return read;
  }

  // Stops the scans and waits until the read in progress has ended.
  void Pause() {
    for (FakeTag* tag : m_tags) m_host.StopScan(*tag);
    WaitQuiet();
  }

  Window Measure() {
    // The host's records start empty each window, so that keeping them costs what a server's
    // tag update would, not the growth of ever longer lists.
    m_channel->blockReads.Clear();
    for (FakeDevice* device : m_devices) device->errorStates.Clear();
    for (FakeTag* tag : m_tags) tag->reports.Clear();
    const Window window = MeasureWindow([&](std::chrono::steady_clock::time_point end) {
      std::this_thread::sleep_until(end);
      return static_cast<double>(m_channel->blockReads.Count());
    });
    m_failed = m_failed || m_channel->blockReads.CountIf([](bool good) { return !good; }) != 0;
    CountIntervals();
    return window;
  }

 private:
  DriverHost m_host;
  const RealTick m_tick;
  const nx::win::ScopedTickSource m_realTime;
  // Waits until the read in progress has ended (no read for 10 ms), at most a second.
  void WaitQuiet() {
    std::size_t reads = m_channel->blockReads.Count();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (int quiet = 0; quiet < 5 && std::chrono::steady_clock::now() < giveUp;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const std::size_t now = m_channel->blockReads.Count();
      quiet = now == reads ? quiet + 1 : 0;
      reads = now;
    }
  }
  // The reads of the window just measured, tag by tag (outside the window's CPU time).
  void CountIntervals() {
    for (FakeTag* tag : m_tags) m_intervals.Add(tag->reports.Events(), m_scanRateMs);
  }

  FakeChannel* m_channel = nullptr;
  std::vector<FakeDevice*> m_devices;
  std::vector<FakeTag*> m_tags;
  std::vector<FakeTag*> m_firstTags;  // of each device
  const DWORD m_scanRateMs;
  nx::bench::ReadIntervals m_intervals;
  bool m_failed = false;
};

// libmodbus's client doing the same reads one after the other: one context for the device of
// the first layout, one context per device for the second.
class LibmodbusClients {
 public:
  explicit LibmodbusClients(Layout layout)
      : m_layout(layout), m_contexts(layout == kHundredDevices ? kReadsPerLayout : 1) {}
  ~LibmodbusClients() {
    for (modbus_t* client : m_clients) {
      modbus_close(client);
      modbus_free(client);
    }
  }
  LibmodbusClients(const LibmodbusClients&) = delete;
  LibmodbusClients& operator=(const LibmodbusClients&) = delete;

  // Connects the contexts up to the first `count`; false, with the reason in Error, when one
  // cannot connect.
  bool Connect(int count) {
    for (int i = static_cast<int>(m_clients.size()); i < std::min(count, m_contexts); ++i) {
      modbus_t* client = modbus_new_tcp(peer::kPeerAddressText, peer::kPeerPort);
      modbus_set_slave(client, i % 255 + 1);
      if (modbus_connect(client) != 0) {
        m_error = "libmodbus's client " + std::to_string(i) + " cannot connect: " + modbus_strerror(errno);
        modbus_free(client);
        return false;
      }
      m_clients.push_back(client);
    }
    return true;
  }

  // Empty when every client connected.
  const std::string& Error() const { return m_error; }
  bool Failed() const { return m_failed; }

  Window Measure() {
    return MeasureWindow([&](std::chrono::steady_clock::time_point end) {
      double done = 0;
      std::uint16_t value = 0;
      while (std::chrono::steady_clock::now() < end) {
        for (int r = 0; r < kReadsPerLayout; ++r) {
          modbus_t* client = m_clients[static_cast<std::size_t>(m_layout == kHundredDevices ? r : 0)];
          const int address = m_layout == kHundredDevices ? 0 : r;
          m_failed = m_failed || modbus_read_registers(client, address, 1, &value) != 1;
        }
        done += kReadsPerLayout;
      }
      benchmark::DoNotOptimize(value);
      return done;
    });
  }

 private:
  const Layout m_layout;
  const int m_contexts;
  std::vector<modbus_t*> m_clients;
  std::string m_error;
  bool m_failed = false;
};

// The rate and CPU time per read of one client, under its prefix.
void Report(benchmark::State& state, const std::string& prefix, const Window& total) {
  state.counters[prefix + "per_s"] = total.PerSecond();
  state.counters[prefix + "cpu_us_per_read"] = total.CpuUsPerRead();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The one server of the run; false, the benchmark skipped, when there is none.
bool ServerOrSkip(benchmark::State& state) {
  std::string why;
  if (StartServer(why)) return true;
  state.SkipWithError(("no server in a private network: " + why).c_str());
  return false;
}

// Args: layout, scan rate in ms.
void BM_DriverReads(benchmark::State& state) {
  if (!ServerOrSkip(state)) return;
  const auto scanRateMs = static_cast<DWORD>(state.range(1));
  DriverUnderTest driver(static_cast<Layout>(state.range(0)), scanRateMs);
  if (!driver.Scan()) {
    state.SkipWithError("the first reads did not come");
    return;
  }
  Window total;
  for (auto _ : state) {
    const Window window = driver.Measure();
    state.SetIterationTime(window.seconds);
    total.Add(window);
  }
  if (driver.Failed()) state.SkipWithError("a read failed");
  state.counters["delivered_per_s"] = total.PerSecond();
  state.counters["cpu_us_per_read"] = total.CpuUsPerRead();
  state.counters["asked_per_s"] = static_cast<double>(driver.TagCount()) * 1000.0 / scanRateMs;
  state.counters["interval_mean_ms"] = driver.ReadIntervals().MeanMs();
  state.counters["interval_long_share"] = driver.ReadIntervals().LongShare();
}

// Args: layout. Each iteration is a pair of windows, the driver saturated (1 ms scan) and then
// libmodbus's client, the driver paused meanwhile.
void BM_DriverAgainstLibmodbus(benchmark::State& state) {
  if (!ServerOrSkip(state)) return;
  const auto layout = static_cast<Layout>(state.range(0));
  DriverUnderTest driver(layout, 1);
  LibmodbusClients libmodbus(layout);
  // libmodbus's server waits for its connections in one select() over all of them, whose cost
  // depends on where the descriptor of the request lies among them. The two clients connect in
  // turn, device by device, so that each of libmodbus's connections lies beside the driver's to
  // the same device and neither client is served at other places than the other.
  for (std::size_t device = 0; device < driver.DeviceCount(); ++device) {
    if (!driver.Connect(device)) {
      state.SkipWithError("the driver's first reads did not come");
      return;
    }
    if (!libmodbus.Connect(static_cast<int>(device) + 1)) {
      state.SkipWithError(libmodbus.Error().c_str());
      return;
    }
  }
  Window driverTotal;
  Window libmodbusTotal;
  std::vector<double> rateRatios;
  std::vector<double> cpuRatios;
  for (auto _ : state) {
    if (!driver.Scan()) {
      state.SkipWithError("the driver's first reads did not come");
      break;
    }
    const Window own = driver.Measure();
    driver.Pause();
    const Window theirs = libmodbus.Measure();
    state.SetIterationTime(own.seconds + theirs.seconds);
    driverTotal.Add(own);
    libmodbusTotal.Add(theirs);
    if (theirs.PerSecond() > 0) rateRatios.push_back(own.PerSecond() / theirs.PerSecond());
    if (theirs.CpuUsPerRead() > 0) cpuRatios.push_back(own.CpuUsPerRead() / theirs.CpuUsPerRead());
  }
  if (driver.Failed() || libmodbus.Failed()) state.SkipWithError("a read failed");
  Report(state, "driver_", driverTotal);
  Report(state, "libmodbus_", libmodbusTotal);
  // Above 1: the driver reads faster; below 1: it spends less CPU time on a read.
  state.counters["rate_ratio"] = Median(rateRatios);
  state.counters["cpu_ratio"] = Median(cpuRatios);
}

BENCHMARK(BM_DriverReads)
    ->ArgNames({"layout", "scan_ms"})
    ->Args({kOneDeviceHundredBlocks, 10})
    ->Args({kOneDeviceHundredBlocks, 1})
    ->Args({kHundredDevices, 10})
    ->Args({kHundredDevices, 1})
    ->Args({kOneTag, 10})
    ->UseManualTime()
    ->Iterations(kWindows)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverAgainstLibmodbus)
    ->ArgNames({"layout"})
    ->Arg(kOneDeviceHundredBlocks)
    ->Arg(kHundredDevices)
    ->UseManualTime()
    ->Iterations(kPairs)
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
