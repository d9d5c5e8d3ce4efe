// Block reads per second of the PPI driver module as it ships, for the S7-200 (acknowledge and
// poll) and the PPM form (the reply at once), over a pseudo-terminal pair whose other end a
// simulated S7-200 answers, and the allocations per read on the driver's threads (the timer's
// and the port's, with the framework and the test host's own records of what the driver
// reports; the simulator's and the benchmark's threads are left out: tests/sim/driver_allocations.h).
//
// A pseudo-terminal does not pace bytes at the baud rate: the rate shows what the driver, the
// framework and the simulator cost, not what a line would carry.
#include <string>
#include <vector>

#include "drivers/siemens/tests/sim/s7/ppi_station.h"
#include "tests/sim/driver_allocations.h"
#include "tests/sim/pty_read_bench.h"

namespace {

constexpr LONG kPort = 15;
constexpr int kBlocks = 16;
constexpr DWORD kScanRateMs = 10;
constexpr DWORD kPassMs = 10;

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
  nx::sim::MarkNotTheDriver();
  const bool ppm = state.range(0) != 0;
  nx::sim::PpiStation station(2, ppm);
  station.Memory().SetArea(0x84, 1, nx::sim::Bytes(64 * kBlocks));
  nx::sim::NotTheDriverCodec marked{station};
  nx::sim::Simulator simulator{marked};
  nx::sim::PtyBenchLine line(simulator);
  if (!line.Start(state, S7_PPI_MODULE, kPort, 9600, 'E')) return;
  line.StartDevice(ppm ? u"S7-200 PPM" : u"S7-200", 2, Addresses(), kScanRateMs);
  line.AwaitFirstReads(kBlocks, kPassMs);
  const std::size_t allocationsBefore = nx::sim::DriverAllocations();
  const nx::sim::PtyBenchLine::Run run = line.MeasureBlockReads(state, kBlocks, kScanRateMs);
  nx::sim::ReportDriverAllocationsPerRead(state, allocationsBefore, run.reads);
}

BENCHMARK(BM_BlockReadsOverPty)->Arg(0)->Arg(1)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
