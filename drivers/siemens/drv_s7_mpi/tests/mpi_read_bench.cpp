// Block reads per second of the MPI driver module as it ships, over a pseudo-terminal pair
// whose other end the simulated MPI adapter answers (each job: the PC's STX, the adapter's DLE,
// the job frame, the controller's acknowledgement and reply, the data acknowledgement), and
// the allocations per read on the driver's threads (the timer's and the port's, with the
// framework and the test host's own records of what the driver reports; the simulator's and
// the benchmark's threads are left out: tests/sim/driver_allocations.h). No third-party MPI
// adapter exists to run beside it.
//
// A pseudo-terminal does not pace bytes at the baud rate: the rate shows what the driver, the
// framework and the simulator cost, not what a line would carry.
#include <string>
#include <vector>

#include "drivers/siemens/tests/sim/s7/mpi_adapter.h"
#include "tests/sim/driver_allocations.h"
#include "tests/sim/pty_read_bench.h"

namespace {

constexpr LONG kPort = 16;
constexpr int kBlocks = 16;
constexpr DWORD kScanRateMs = 10;
constexpr DWORD kPassMs = 10;

// One block of 218 bytes of DB 5 each: a word at each end.
std::vector<std::string> Addresses() {
  std::vector<std::string> addresses;
  for (int i = 0; i < kBlocks; ++i) {
    for (const int offset : {0, 216}) addresses.push_back("DB5.DBW" + std::to_string(218 * i + offset));
  }
  return addresses;
}

void BM_BlockReadsOverPty(benchmark::State& state) {
  nx::sim::MarkNotTheDriver();
  nx::sim::MpiAdapter adapter;
  adapter.Memory().SetArea(0x84, 5, nx::sim::Bytes(218 * kBlocks));
  nx::sim::NotTheDriverCodec marked{adapter};
  nx::sim::Simulator simulator{marked};
  nx::sim::PtyBenchLine line(simulator);
  if (!line.Start(state, S7_MPI_MODULE, kPort, 38400, 'O')) return;
  line.StartDevice(u"Siemens S7-300/400 family", 2, Addresses(), kScanRateMs);
  line.AwaitFirstReads(kBlocks, kPassMs);
  const std::size_t allocationsBefore = nx::sim::DriverAllocations();
  const nx::sim::PtyBenchLine::Run run = line.MeasureBlockReads(state, kBlocks, kScanRateMs);
  nx::sim::ReportDriverAllocationsPerRead(state, allocationsBefore, run.reads);
}

BENCHMARK(BM_BlockReadsOverPty)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
