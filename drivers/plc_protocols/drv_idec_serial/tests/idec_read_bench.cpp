// Block reads per second of the Idec driver module as it ships, on the ENQ link of a MicroSmart
// and on the character-echo link of a Fa2 at a station, over a socat pseudo-terminal pair whose
// other end a simulated controller answers, and the allocations per read on the driver's
// threads (tests/sim/driver_allocations.h).
//
// A pseudo-terminal does not pace bytes at the baud rate: the rate shows what the driver, the
// framework and the simulator cost, not what a line would carry. On the echo link each
// character waits for its echo and a tick, which the rate shows.
#include <string>
#include <vector>

#include "drivers/plc_protocols/tests/sim/idec/idec_controller.h"
#include "tests/sim/driver_allocations.h"
#include "tests/sim/pty_read_bench.h"

namespace {

constexpr LONG kPort = 38;
constexpr DWORD kScanRateMs = 10;
constexpr DWORD kPassMs = 10;

// Argument 0: the MicroSmart's 16 blocks of 64 data registers, each read at its first and last
// register; argument 1: the Fa2's 4 blocks of 8 data registers.
void BM_BlockReadsOverPty(benchmark::State& state) {
  nx::sim::MarkNotTheDriver();
  const bool enq = state.range(0) == 0;
  const int blocks = enq ? 16 : 4;
  const int size = enq ? 64 : 8;
  std::vector<std::string> addresses;
  for (int i = 0; i < blocks; ++i) {
    for (const int at : {0, size - 1}) addresses.push_back("DW" + std::to_string(i * size + at));
  }
  nx::sim::IdecController plc(enq ? nx::sim::IdecController::Link::Enq : nx::sim::IdecController::Link::Echo,
                              enq ? 1 : 3);
  nx::sim::NotTheDriverCodec marked{plc};
  nx::sim::Simulator simulator{marked};
  nx::sim::PtyBenchLine line(simulator);
  if (!line.Start(state, IDEC_SERIAL_MODULE, kPort, 9600, 'E')) return;
  line.StartDevice(enq ? u"MicroSmart" : u"Fa2", enq ? 1 : 3, addresses, kScanRateMs);
  line.AwaitFirstReads(blocks, kPassMs);
  const std::size_t allocationsBefore = nx::sim::DriverAllocations();
  const nx::sim::PtyBenchLine::Run run = line.MeasureBlockReads(state, blocks, kScanRateMs);
  nx::sim::ReportDriverAllocationsPerRead(state, allocationsBefore, run.reads);
}

BENCHMARK(BM_BlockReadsOverPty)->Arg(0)->Arg(1)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
