// Block reads per second of the Idec driver module as it ships, on the ENQ link of a MicroSmart,
// over a socat pseudo-terminal pair whose other end a simulated controller answers, and the
// allocations per read on the driver's threads (tests/sim/driver_allocations.h).
//
// A pseudo-terminal does not pace bytes at the baud rate: the rate shows what the driver, the
// framework and the simulator cost, not what a line would carry. (The echo links send a
// character a tick, which the simulated tick of this bench, moved on once a scan period, does
// not give.)
#include <string>
#include <vector>

#include "drivers/plc_protocols/tests/sim/idec/idec_controller.h"
#include "tests/sim/driver_allocations.h"
#include "tests/sim/pty_read_bench.h"

namespace {

constexpr LONG kPort = 38;
constexpr int kBlocks = 16;
constexpr int kRegisters = 64;
constexpr DWORD kScanRateMs = 10;
constexpr DWORD kPassMs = 10;

// 16 blocks of 64 data registers, each read at its first and last register.
void BM_BlockReadsOverPty(benchmark::State& state) {
  nx::sim::MarkNotTheDriver();
  std::vector<std::string> addresses;
  for (int i = 0; i < kBlocks; ++i) {
    for (const int at : {0, kRegisters - 1}) addresses.push_back("DW" + std::to_string(i * kRegisters + at));
  }
  nx::sim::IdecController plc(nx::sim::IdecController::Link::Enq, 1);
  nx::sim::NotTheDriverCodec marked{plc};
  nx::sim::Simulator simulator{marked};
  nx::sim::PtyBenchLine line(simulator);
  if (!line.Start(state, IDEC_SERIAL_MODULE, kPort, 9600, 'E')) return;
  line.StartDevice(u"MicroSmart", 1, addresses, kScanRateMs);
  line.AwaitFirstReads(kBlocks, kPassMs);
  const std::size_t allocationsBefore = nx::sim::DriverAllocations();
  const nx::sim::PtyBenchLine::Run run = line.MeasureBlockReads(state, kBlocks, kScanRateMs);
  nx::sim::ReportDriverAllocationsPerRead(state, allocationsBefore, run.reads);
}

BENCHMARK(BM_BlockReadsOverPty)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
