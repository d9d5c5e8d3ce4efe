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
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "tests/sim/pty_read_bench.h"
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

// One block of 64 bytes of V memory each: a word at each end.
std::vector<std::string> Addresses() {
  std::vector<std::string> addresses;
  for (int i = 0; i < kBlocks; ++i) {
    for (const int offset : {0, 62}) addresses.push_back("V" + std::to_string(64 * i + offset));
  }
  return addresses;
}

// Argument: 1 for the PPM form.
void BM_BlockReadsOverPty(benchmark::State& state) {
  t_notTheDriver = true;
  const bool ppm = state.range(0) != 0;
  nx::sim::PpiStation station(2, ppm);
  station.Memory().SetArea(0x84, 1, nx::sim::Bytes(64 * kBlocks));
  MarkedStation marked{station};
  nx::sim::Simulator simulator{marked};
  nx::sim::PtyBenchLine line(simulator);
  if (!line.Start(state, S7_PPI_MODULE, kPort, 9600, 'E')) return;
  line.StartDevice(ppm ? u"S7-200 PPM" : u"S7-200", 2, Addresses(), kScanRateMs);
  line.AwaitFirstReads(kBlocks, kPassMs);
  const std::size_t allocationsBefore = g_allocations.load();
  const nx::sim::PtyBenchLine::Run run = line.MeasureBlockReads(state, kBlocks, kScanRateMs);
  const std::size_t allocations = g_allocations.load() - allocationsBefore;
  state.counters["driver_allocations_per_read"] =
      run.reads > 0 ? static_cast<double>(allocations) / static_cast<double>(run.reads) : 0;
}

BENCHMARK(BM_BlockReadsOverPty)->Arg(0)->Arg(1)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
