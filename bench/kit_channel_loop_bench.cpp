// One channel of 1,000 Modbus TCP devices on loopback: 1,000 MBAP clients, a connection each,
// all served by the channel's one event loop, against a Modbus TCP slave of the benchmark's own
// that serves all 1,000 connections on one thread of its own (epoll). Each device reads two
// holding registers again as soon as its last read is answered, so that 1,000 requests are
// always in flight. Counters: reads per second, the threads of the process (the slave's
// included), and the CPU time per read of the client side (the process's CPU time less the
// slave thread's).
//
// One device's round trip, the synchronous mode beside the event-loop mode: the same stream
// link (a length-field framer and a number matcher on the MBAP header) to the same slave, its
// requests made and awaited on the benchmark's thread (SyncStreamClient), made there and awaited
// from the loop's outcome, or chained from inside each outcome on the loop's thread as channel
// drivers do. Counters: round trips per second (real time) and the process's CPU time per round
// trip less the slave thread's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

#include "drivers/kit/modbus_tcp/mbap_client.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/sync_link.h"
#include "platform/net/readiness_set.h"
#include "platform/net/socket.h"
#include "platform/net/socket_errors.h"
#include "tests/support/thread_count.h"

namespace {

using namespace std::chrono_literals;
using nx::modbus::MbapClient;
using nx::modbus::MbapDestination;

constexpr int kDevices = 1000;
const std::uint8_t kReadTwoRegisters[] = {0x03, 0x00, 0x00, 0x00, 0x02};

// The calling thread's.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Answers every read of holding registers with as many registers of 0x1234, on every connection,
// on one thread.
class EpollSlave {
 public:
  EpollSlave() {
    nx::net::Socket::Create(nx::net::Protocol::Tcp, m_listener);
    m_listener.SetOption(nx::net::SocketOption::ReuseAddress, 1);
    m_listener.Bind({nx::net::kLoopbackAddress, 0});
    m_listener.Listen(2048);
    m_listener.SetNonBlocking(true);
    m_listener.LocalEndpoint(m_endpoint);
    m_set.Add(m_listener.Fd(), true, false, kListenerKey);
    m_set.Add(m_stop.Fd(), true, false, kStopKey);
    m_thread = std::thread([this] { Serve(); });
  }
  ~EpollSlave() {
    m_stop.Set();
    m_thread.join();
  }
  nx::net::Endpoint Endpoint() const { return m_endpoint; }
  double CpuSeconds() const { return m_cpuSeconds.load(); }

 private:
  static constexpr std::uint64_t kListenerKey = ~0ull;
  static constexpr std::uint64_t kStopKey = ~1ull;

  struct Connection {
    nx::net::Socket socket;
    std::vector<std::uint8_t> in;
  };

  void Serve() {
    std::vector<nx::net::Readiness> ready(256);
    for (;;) {
      int error = 0;
      const int count = m_set.Wait(ready, nx::net::Timeout(50), error);
      m_cpuSeconds.store(ThreadCpuSeconds());
      for (int i = 0; i < count; ++i) {
        const std::uint64_t key = ready[static_cast<std::size_t>(i)].key;
        if (key == kStopKey) return;
        if (key == kListenerKey) {
          Accept();
        } else {
          Answer(*m_connections[key]);
        }
      }
    }
  }

  void Accept() {
    for (;;) {
      auto connection = std::make_unique<Connection>();
      if (m_listener.Accept(connection->socket, nullptr, nx::net::Timeout::zero(), nullptr) != 0) return;
      connection->socket.SetNonBlocking(true);
      connection->socket.SetOption(nx::net::SocketOption::NoDelay, 1);
      m_set.Add(connection->socket.Fd(), true, false, m_connections.size());
      m_connections.push_back(std::move(connection));
    }
  }

  void Answer(Connection& connection) {
    std::uint8_t chunk[4096];
    std::size_t received = 0;
    const int error = connection.socket.Receive(chunk, sizeof chunk, received, nx::net::ReceiveMode::NoWait);
    if (error != 0 || received == 0) {
      if (error != WSAEWOULDBLOCK) {
        m_set.Remove(connection.socket.Fd());
        connection.socket.Close();
      }
      return;
    }
    connection.in.insert(connection.in.end(), chunk, chunk + received);
    std::vector<std::uint8_t> out;
    std::size_t at = 0;
    while (connection.in.size() - at >= 12) {
      const std::uint8_t* request = connection.in.data() + at;
      const std::size_t length = 6u + (std::size_t{request[4]} << 8 | request[5]);
      if (connection.in.size() - at < length) break;
      const std::uint16_t registers = static_cast<std::uint16_t>(request[10] << 8 | request[11]);
      const auto bytes = static_cast<std::uint8_t>(2 * registers);
      const std::uint16_t field = static_cast<std::uint16_t>(3 + bytes);
      out.insert(out.end(), {request[0], request[1], 0, 0, static_cast<std::uint8_t>(field >> 8),
                             static_cast<std::uint8_t>(field), request[6], 0x03, bytes});
      for (std::uint16_t r = 0; r < registers; ++r) out.insert(out.end(), {0x12, 0x34});
      at += length;
    }
    connection.in.erase(connection.in.begin(), connection.in.begin() + static_cast<std::ptrdiff_t>(at));
    std::size_t sent = 0;
    if (!out.empty()) connection.socket.SendAll(out.data(), out.size(), sent, nx::net::Timeout(1000), nullptr);
  }

  nx::net::Socket m_listener;
  nx::net::Endpoint m_endpoint;
  nx::net::ReadinessSet m_set;
  nx::net::WakeEvent m_stop;
  std::vector<std::unique_ptr<Connection>> m_connections;
  std::atomic<double> m_cpuSeconds{0};
  std::thread m_thread;
};

// One device: reads again from inside each response while the benchmark runs.
class Device final : public nx::modbus::MbapClientOwner {
 public:
  Device(nx::kit::EventLoop& loop, const MbapDestination& to, std::atomic<std::uint64_t>& reads,
         std::atomic<bool>& running)
      : m_client(*this, {}, loop), m_to(to), m_reads(reads), m_running(running) {}
  void Start() {
    m_client.StartThread();
    m_client.BuildRequest(kReadTwoRegisters, m_to);
  }
  void OnResponse(std::span<const std::uint8_t> pdu) override {
    if (pdu.size() == 6) m_reads.fetch_add(1, std::memory_order_relaxed);
    if (m_running.load(std::memory_order_relaxed)) m_client.BuildRequest(kReadTwoRegisters, m_to);
  }
  MbapClient& Client() { return m_client; }

 private:
  MbapClient m_client;
  MbapDestination m_to;
  std::atomic<std::uint64_t>& m_reads;
  std::atomic<bool>& m_running;
};

void BM_ThousandDevicesOneChannel(benchmark::State& state) {
  EpollSlave slave;
  nx::kit::EventLoop loop;
  if (!loop.Start()) {
    state.SkipWithError("no event loop");
    return;
  }
  std::atomic<std::uint64_t> reads{0};
  std::atomic<bool> running{true};
  std::vector<std::unique_ptr<Device>> devices;
  const MbapDestination to{.address = slave.Endpoint().address, .port = slave.Endpoint().port, .unit = 1};
  for (int i = 0; i < kDevices; ++i) devices.push_back(std::make_unique<Device>(loop, to, reads, running));
  for (auto& device : devices) device->Start();
  // Every device connected and answered once before the measurement.
  const auto settleEnd = std::chrono::steady_clock::now() + 10s;
  while (reads.load() < 2 * kDevices && std::chrono::steady_clock::now() < settleEnd) std::this_thread::sleep_for(10ms);

  std::size_t connected = 0;
  for (auto& device : devices) connected += device->Client().IsConnected() ? 1 : 0;
  const std::uint64_t readsBefore = reads.load();
  const double cpuBefore = ProcessCpuSeconds() - slave.CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) std::this_thread::sleep_for(200ms);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = ProcessCpuSeconds() - slave.CpuSeconds() - cpuBefore;
  const auto done = static_cast<double>(reads.load() - readsBefore);
  state.counters["connected"] = static_cast<double>(connected);
  state.counters["threads"] = static_cast<double>(nx::test::ProcessThreadCount());
  state.counters["reads_per_s"] = done / seconds;
  state.counters["cpu_us_per_read"] = done > 0 ? cpu * 1e6 / done : 0;

  running.store(false);
  for (auto& device : devices) device->Client().RequestStop();
  devices.clear();
  loop.Stop();
}
BENCHMARK(BM_ThousandDevicesOneChannel)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The MBAP header: a transaction number, protocol 0, the length of what follows.
const nx::kit::LengthFieldFramer kMbapFramer(
    {.headerLength = 6, .offset = 4, .width = 2, .minFrame = 8, .maxFrame = 260});

std::vector<std::uint8_t> ReadRequest(std::uint16_t transaction) {
  return {static_cast<std::uint8_t>(transaction >> 8),
          static_cast<std::uint8_t>(transaction),
          0,
          0,
          0,
          6,
          1,
          0x03,
          0,
          0,
          0,
          2};
}

// Round trips per second and the client side's CPU time per round trip, over `trips`.
void CountRoundTrips(benchmark::State& state, const EpollSlave& slave, double cpuBefore,
                     std::chrono::steady_clock::time_point start, std::uint64_t trips) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = ProcessCpuSeconds() - slave.CpuSeconds() - cpuBefore;
  state.counters["round_trips_per_s"] = static_cast<double>(trips) / seconds;
  state.counters["cpu_us_per_trip"] = trips > 0 ? cpu * 1e6 / static_cast<double>(trips) : 0;
}

void BM_OneDeviceSynchronous(benchmark::State& state) {
  EpollSlave slave;
  nx::kit::NumberMatcher matcher({.offset = 0, .width = 2});
  nx::kit::SyncStreamClient link(kMbapFramer, matcher);
  const nx::kit::LinkPeer peer{.remote = slave.Endpoint()};
  std::uint16_t transaction = 0;
  if (!link.Request(peer, ReadRequest(++transaction), 1000).replied) {
    state.SkipWithError("no reply");
    return;
  }
  std::uint64_t trips = 0;
  const double cpuBefore = ProcessCpuSeconds() - slave.CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (link.Request(peer, ReadRequest(++transaction), 1000).replied) ++trips;
  }
  CountRoundTrips(state, slave, cpuBefore, start, trips);
}
BENCHMARK(BM_OneDeviceSynchronous)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A device whose requests the benchmark's thread makes and waits for, or that chains each next
// request from inside the outcome.
class LoopDevice final : public nx::kit::LinkOwner {
 public:
  LoopDevice(nx::kit::EventLoop& loop, nx::net::Endpoint slave)
      : m_client(loop, *this, kMbapFramer, m_matcher), m_peer{.remote = slave} {}
  // Makes one request and waits for its outcome.
  bool Ask() {
    m_client.Request(m_peer, ReadRequest(++m_transaction), 1000);
    m_told.acquire();
    return m_replied;
  }
  void Chain(bool on) {
    m_chaining.store(on);
    if (on) m_client.Request(m_peer, ReadRequest(++m_transaction), 1000);
  }
  std::uint64_t Chained() const { return m_chained.load(); }
  void OnReply(std::span<const std::uint8_t>) override { Told(true); }
  void OnNoReply(nx::kit::LinkFailure) override { Told(false); }

 private:
  void Told(bool replied) {
    if (!m_chaining.load(std::memory_order_relaxed)) {
      m_replied = replied;
      m_told.release();
      return;
    }
    if (replied) m_chained.fetch_add(1, std::memory_order_relaxed);
    m_client.Request(m_peer, ReadRequest(++m_transaction), 1000);
  }

  nx::kit::NumberMatcher m_matcher{{.offset = 0, .width = 2}};
  nx::kit::StreamClient m_client;
  nx::kit::LinkPeer m_peer;
  std::uint16_t m_transaction = 0;
  std::binary_semaphore m_told{0};
  bool m_replied = false;
  std::atomic<bool> m_chaining{false};
  std::atomic<std::uint64_t> m_chained{0};
};

// The slave, a started loop and one device that has been answered once.
struct LoopBench {
  bool Ready(benchmark::State& state) {
    if (!loop.Start()) {
      state.SkipWithError("no event loop");
      return false;
    }
    device = std::make_unique<LoopDevice>(loop, slave.Endpoint());
    if (!device->Ask()) {
      state.SkipWithError("no reply");
      return false;
    }
    return true;
  }
  EpollSlave slave;
  nx::kit::EventLoop loop;
  std::unique_ptr<LoopDevice> device;
};

void BM_OneDeviceEventLoopAwaited(benchmark::State& state) {
  LoopBench bench;
  if (!bench.Ready(state)) return;
  std::uint64_t trips = 0;
  const double cpuBefore = ProcessCpuSeconds() - bench.slave.CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) trips += bench.device->Ask() ? 1 : 0;
  CountRoundTrips(state, bench.slave, cpuBefore, start, trips);
}
BENCHMARK(BM_OneDeviceEventLoopAwaited)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OneDeviceEventLoopChained(benchmark::State& state) {
  LoopBench bench;
  if (!bench.Ready(state)) return;
  bench.device->Chain(true);
  std::this_thread::sleep_for(50ms);
  const std::uint64_t before = bench.device->Chained();
  const double cpuBefore = ProcessCpuSeconds() - bench.slave.CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) std::this_thread::sleep_for(200ms);
  const std::uint64_t trips = bench.device->Chained() - before;
  CountRoundTrips(state, bench.slave, cpuBefore, start, trips);
  bench.loop.RunAndWait([&] { bench.device->Chain(false); });
}
BENCHMARK(BM_OneDeviceEventLoopChained)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Two descriptors a device, the slave's and the client's.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
