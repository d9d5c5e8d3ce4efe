// Block reads per second of the PPI driver module as it ships, for the S7-200 (acknowledge and
// poll) and the PPM form (the reply at once), over a pseudo-terminal pair whose other end a
// simulated S7-200 answers, and the allocations per read on the driver's threads (the timer's
// and the port's, with the framework and the test host's own records of what the driver
// reports; the simulator's and the benchmark's threads are left out).
//
// A pseudo-terminal does not pace bytes at the baud rate: the rate shows what the driver, the
// framework and the simulator cost, not what a line would carry.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/serial/port_names.h"
#include "tests/sim/pty.h"
#include "tests/sim/s7/ppi_station.h"

namespace {

std::atomic<std::size_t> g_allocations{0};
thread_local bool t_notTheDriver = false;  // the simulator's and the benchmark's threads

}  // namespace

void* operator new(std::size_t size) {
  if (!t_notTheDriver) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

constexpr LONG kPort = 15;
constexpr int kBlocks = 16;
constexpr DWORD kScanRateMs = 10;
constexpr DWORD kPassMs = 10;

// The station, marking the thread it answers on as not the driver's.
class MarkedStation final : public nx::sim::Codec {
 public:
  explicit MarkedStation(nx::sim::PpiStation& station) : m_station(station) {}
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override {
    t_notTheDriver = true;
    return m_station.RequestLength(input);
  }
  bool Addressed(std::span<const std::uint8_t> request) const override { return m_station.Addressed(request); }
  nx::sim::Frames Answer(std::span<const std::uint8_t> request) override { return m_station.Answer(request); }

 private:
  nx::sim::PpiStation& m_station;
};

struct Line {
  explicit Line(bool ppm) : station(2, ppm), model(ppm ? u"S7-200 PPM" : u"S7-200") {
    station.Memory().SetArea(0x84, 1, nx::sim::Bytes(64 * kBlocks));
  }
  ~Line() {
    host.reset();
    nx::serial::SetPortPath(kPort, "");
  }

  bool Start(benchmark::State& state) {
    std::string why;
    if (!pty.Start(why)) {
      state.SkipWithError(("no pseudo-terminal pair: " + why).c_str());
      return false;
    }
    nx::serial::SetPortPath(kPort, pty.DevicePath());
    host = std::make_unique<DriverHost>(S7_PPI_MODULE);
    host->Start();
    channel = &host->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 9600;
    params.cParity = 'E';
    channel->SetCommParams(params);
    device = &channel->AddDevice(u"Device1", model, 2);
    device->requestTimeoutMs = 1000;
    device->attempts = 1;
    host->StartChannel(*channel);
    // One block of 64 bytes of V memory each.
    for (int i = 0; i < kBlocks; ++i) {
      for (const int offset : {0, 62}) {
        const std::string text = "V" + std::to_string(64 * i + offset);
        const std::u16string address(text.begin(), text.end());
        FakeTag& tag = device->AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, kScanRateMs);
        host->AddTag(tag);
        host->StartScan(tag);
      }
    }
    return true;
  }

  nx::driver_test::TestRegistry registry;
  nx::sim::PpiStation station;
  const WCHAR* model;
  MarkedStation marked{station};
  nx::sim::Simulator simulator{marked};
  nx::sim::PtyServer pty{simulator};
  std::unique_ptr<DriverHost> host;
  FakeChannel* channel = nullptr;
  FakeDevice* device = nullptr;
};

// Argument: 1 for the PPM form.
void BM_BlockReadsOverPty(benchmark::State& state) {
  t_notTheDriver = true;
  Line line(state.range(0) != 0);
  if (!line.Start(state)) return;
  DriverHost& host = *line.host;
  FakeChannel& channel = *line.channel;
  while (channel.blockReads.Count() < static_cast<std::size_t>(kBlocks)) host.Advance(kPassMs);
  std::size_t reads = 0;
  const std::size_t allocationsBefore = g_allocations.load();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const std::size_t target = channel.blockReads.Count() + kBlocks;
    host.Tick().Advance(kScanRateMs);
    if (!channel.blockReads.WaitForCount(target)) {
      state.SkipWithError("the reads stalled");
      break;
    }
    reads += kBlocks;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::size_t allocations = g_allocations.load() - allocationsBefore;
  state.counters["reads_per_s"] = static_cast<double>(reads) / seconds;
  state.counters["driver_allocations_per_read"] =
      reads > 0 ? static_cast<double>(allocations) / static_cast<double>(reads) : 0;
}

BENCHMARK(BM_BlockReadsOverPty)->Arg(0)->Arg(1)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
