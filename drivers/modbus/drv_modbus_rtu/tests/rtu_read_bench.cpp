// Block reads per second of the driver module as it ships, over a socat pseudo-terminal pair
// against libmodbus's RTU slave, set to 9600 and 115200 baud, beside the most a real line at
// that speed could carry for the frame sizes, and the process's CPU time per read. Beside them,
// the time the line stands after one reply that comes late (or not at all): from the slave's
// receipt of the request it answers late to its receipt of the next request.
//
// A pseudo-terminal does not pace bytes at the baud rate, so the measured rate shows what the
// driver and the framework cost; the theoretical figure shows what the line would allow. The
// CPU figure is the process's CPU time less the slave's thread, per read: the driver's timer
// and port threads (the benchmark's own thread sleeps while the reads run).
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/serial/port_names.h"
#include "tests/peers/socat_pair.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

constexpr LONG kPort = 12;
constexpr int kUnit = 1;
constexpr int kBlocks = 32;
constexpr DWORD kScanRateMs = 10;
constexpr DWORD kPassMs = 10;
constexpr int kBlockRegisters = 32;
constexpr double kBitsPerCharacter = 10;  // 8N1
constexpr double kGapCharacters = 3.5;    // between frames, before each

double Seconds(const timespec& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class Slave {
 public:
  Slave(const std::string& path, int baud)
      : m_ctx(modbus_new_rtu(path.c_str(), baud, 'N', 8, 1)),
        m_map(modbus_mapping_new(0, 0, kBlocks * kBlockRegisters, 0)) {
    modbus_set_slave(m_ctx, kUnit);
    modbus_set_indication_timeout(m_ctx, 0, 100000);
    if (modbus_connect(m_ctx) == 0) m_thread = std::thread([this] { Serve(); });
  }
  // The next request is answered after `late` ms (never, when negative).
  void AnswerNextLate(std::chrono::milliseconds late) {
    std::lock_guard lock(m_mutex);
    m_late = late;
    m_lateArmed = true;
    m_afterLate.reset();
  }
  // From the receipt of the request answered late to the receipt of the next one, once both
  // have come.
  std::optional<double> RecoverySeconds() {
    std::lock_guard lock(m_mutex);
    if (!m_afterLate) return std::nullopt;
    return std::chrono::duration<double>(*m_afterLate - m_lateAt).count();
  }
  // The CPU time of the slave's thread so far.
  double CpuSeconds() {
    clockid_t clock{};
    timespec used{};
    if (!m_thread.joinable() || pthread_getcpuclockid(m_thread.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &used) != 0) {
      return 0;
    }
    return Seconds(used);
  }
  ~Slave() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    modbus_close(m_ctx);
    modbus_free(m_ctx);
    modbus_mapping_free(m_map);
  }

 private:
  void Serve() {
    std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!m_stop) {
      const int length = modbus_receive(m_ctx, request);
      if (length <= 0) continue;
      std::optional<std::chrono::milliseconds> late;
      {
        std::lock_guard lock(m_mutex);
        const auto now = std::chrono::steady_clock::now();
        if (m_lateArmed) {
          m_lateArmed = false;
          m_lateAt = now;
          m_lateSeen = true;
          late = m_late;
        } else if (m_lateSeen) {
          m_lateSeen = false;
          m_afterLate = now;
        }
      }
      if (late && late->count() < 0) continue;
      if (late) std::this_thread::sleep_for(*late);
      modbus_reply(m_ctx, request, length, m_map);
    }
  }
  modbus_t* m_ctx;
  modbus_mapping_t* m_map;
  std::mutex m_mutex;
  std::chrono::milliseconds m_late{0};
  bool m_lateArmed = false;
  bool m_lateSeen = false;
  std::chrono::steady_clock::time_point m_lateAt;
  std::optional<std::chrono::steady_clock::time_point> m_afterLate;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// The driver with one channel of one device, on end A of a socat pair whose end B a slave
// serves.
struct Line {
  nx::driver_test::TestRegistry registry;
  nx::serial::testing::SocatPair socat;
  std::unique_ptr<Slave> slave;
  std::unique_ptr<DriverHost> host;
  FakeChannel* channel = nullptr;
  FakeDevice* device = nullptr;

  bool Start(benchmark::State& state, DWORD baud, int timeoutMs, int attempts) {
    std::string why;
    if (!socat.Start(why)) {
      state.SkipWithError(("no pseudo-terminal pair: " + why).c_str());
      return false;
    }
    nx::serial::SetPortPath(kPort, socat.PathA());
    slave = std::make_unique<Slave>(socat.PathB(), static_cast<int>(baud));
    host = std::make_unique<DriverHost>(NX_MODBUS_RTU_MODULE);
    host->Start();
    channel = &host->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = baud;
    params.cParity = 'N';
    channel->SetCommParams(params);
    device = &channel->AddDevice(u"Device1", u"Modbus", kUnit);
    device->requestTimeoutMs = timeoutMs;
    device->attempts = attempts;
    host->StartChannel(*channel);
    return true;
  }
  void Scan(const WCHAR* address) {
    FakeTag& tag = device->AddTag(address, address, DATATYPE_WORD, kScanRateMs);
    host->AddTag(tag);
    host->StartScan(tag);
  }
  ~Line() {
    if (host) host->Stop();
    host.reset();
    slave.reset();
    nx::serial::SetPortPath(kPort, "");
  }
};

// Arguments: baud rate, registers per read (1 or kBlockRegisters).
void BM_BlockReadsOverPty(benchmark::State& state) {
  const auto baud = static_cast<DWORD>(state.range(0));
  const auto registers = static_cast<int>(state.range(1));
  Line line;
  if (!line.Start(state, baud, 1000, 1)) return;
  DriverHost& host = *line.host;
  FakeChannel& channel = *line.channel;
  Slave& slave = *line.slave;
  {
    // One tag per block reads one register; a second at the block's end widens the read.
    std::vector<std::u16string> addresses;
    for (int block = 0; block < kBlocks; ++block) {
      const int first = block * kBlockRegisters + 1;
      std::vector<int> ats = {first};
      if (registers > 1) ats.push_back(first + registers - 1);
      for (const int at : ats) {
        const std::string text = std::to_string(400000 + at);
        addresses.emplace_back(text.begin(), text.end());
      }
    }
    for (const std::u16string& address : addresses) line.Scan(address.c_str());
    // Until every block has been read once.
    while (channel.blockReads.Count() < static_cast<std::size_t>(kBlocks)) host.Advance(kPassMs);
    std::size_t reads = 0;
    const double cpuBefore = CpuSeconds() - slave.CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      // Every block falls due; the next timer pass starts the first read and each answer the
      // next one.
      const std::size_t target = channel.blockReads.Count() + kBlocks;
      host.Tick().Advance(kScanRateMs);
      if (!channel.blockReads.WaitForCount(target)) {
        state.SkipWithError("the reads stalled");
        break;
      }
      reads += kBlocks;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = CpuSeconds() - slave.CpuSeconds() - cpuBefore;
    const double frameCharacters = 8 + (5 + 2.0 * registers) + 2 * kGapCharacters;
    state.counters["reads_per_s"] = static_cast<double>(reads) / seconds;
    state.counters["line_max_reads_per_s"] = static_cast<double>(baud) / (kBitsPerCharacter * frameCharacters);
    state.counters["cpu_us_per_read"] = reads > 0 ? cpu * 1e6 / static_cast<double>(reads) : 0;
  }
}

// Arguments: how late the one late reply comes, ms (-1: never). Two blocks of one register at
// 9600 baud, a 200 ms time-out and one attempt, the real clock driving the ticks.
void BM_RecoveryAfterOneLateReply(benchmark::State& state) {
  const auto late = std::chrono::milliseconds(state.range(0));
  Line line;
  if (!line.Start(state, 9600, 200, 1)) return;
  DriverHost& host = *line.host;
  FakeChannel& channel = *line.channel;
  Slave& slave = *line.slave;
  line.Scan(u"400001");
  line.Scan(u"400101");
  {
    // Ticks follow the real clock (a step above 100 ms would count as a stalled timer).
    auto last = std::chrono::steady_clock::now();
    const auto advance = [&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const auto now = std::chrono::steady_clock::now();
      const auto step =
          std::min(std::chrono::duration_cast<std::chrono::milliseconds>(now - last), std::chrono::milliseconds(90));
      last = now;
      host.Advance(static_cast<DWORD>(step.count()));
    };
    while (channel.blockReads.Count() < 2) advance();
    std::vector<double> recoveries;
    for (auto _ : state) {
      slave.AnswerNextLate(late);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      std::optional<double> recovery;
      while (!(recovery = slave.RecoverySeconds()) && std::chrono::steady_clock::now() < deadline) advance();
      if (!recovery) {
        state.SkipWithError("the line did not recover");
        break;
      }
      recoveries.push_back(*recovery);
      // Let the late reply, if any, pass before the next round.
      const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
      while (std::chrono::steady_clock::now() < settle) advance();
    }
    if (!recoveries.empty()) {
      std::sort(recoveries.begin(), recoveries.end());
      state.counters["recovery_s"] = recoveries[recoveries.size() / 2];
    }
  }
}

BENCHMARK(BM_RecoveryAfterOneLateReply)
    ->Arg(230)
    ->Arg(450)
    ->Arg(-1)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BlockReadsOverPty)
    ->Args({9600, 1})
    ->Args({9600, kBlockRegisters})
    ->Args({115200, 1})
    ->Args({115200, kBlockRegisters})
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
