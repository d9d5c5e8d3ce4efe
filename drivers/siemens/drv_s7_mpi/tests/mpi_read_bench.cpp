// Block reads per second of the MPI driver module as it ships, over a pseudo-terminal pair
// whose other end the simulated MPI adapter answers (each job: the PC's STX, the adapter's DLE,
// the job frame, the controller's acknowledgement and reply, the data acknowledgement), and
// the allocations per read on the driver's threads (the timer's and the port's, with the
// framework and the test host's own records of what the driver reports; the simulator's and
// the benchmark's threads are left out). No third-party MPI adapter exists to run beside it.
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
#include "tests/sim/s7/mpi_adapter.h"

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

constexpr LONG kPort = 16;
constexpr int kBlocks = 16;
constexpr DWORD kScanRateMs = 10;
constexpr DWORD kPassMs = 10;

// The adapter, marking the thread it answers on as not the driver's.
class MarkedAdapter final : public nx::sim::Codec {
 public:
  explicit MarkedAdapter(nx::sim::MpiAdapter& adapter) : m_adapter(adapter) {}
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override {
    t_notTheDriver = true;
    return m_adapter.RequestLength(input);
  }
  nx::sim::Frames Answer(std::span<const std::uint8_t> request) override { return m_adapter.Answer(request); }

 private:
  nx::sim::MpiAdapter& m_adapter;
};

// One block of 218 bytes of DB 5 each: a word at each end.
std::vector<std::string> Addresses() {
  std::vector<std::string> addresses;
  for (int i = 0; i < kBlocks; ++i) {
    for (const int offset : {0, 216}) addresses.push_back("DB5.DBW" + std::to_string(218 * i + offset));
  }
  return addresses;
}

void BM_BlockReadsOverPty(benchmark::State& state) {
  t_notTheDriver = true;
  nx::sim::MpiAdapter adapter;
  adapter.Memory().SetArea(0x84, 5, nx::sim::Bytes(218 * kBlocks));
  MarkedAdapter marked{adapter};
  nx::sim::Simulator simulator{marked};
  nx::sim::PtyBenchLine line(simulator);
  if (!line.Start(state, S7_MPI_MODULE, kPort, 38400, 'O')) return;
  line.StartDevice(u"Siemens S7-300/400 family", 2, Addresses(), kScanRateMs);
  line.AwaitFirstReads(kBlocks, kPassMs);
  const std::size_t allocationsBefore = g_allocations.load();
  const nx::sim::PtyBenchLine::Run run = line.MeasureBlockReads(state, kBlocks, kScanRateMs);
  const std::size_t allocations = g_allocations.load() - allocationsBefore;
  state.counters["driver_allocations_per_read"] =
      run.reads > 0 ? static_cast<double>(allocations) / static_cast<double>(run.reads) : 0;
}

BENCHMARK(BM_BlockReadsOverPty)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
