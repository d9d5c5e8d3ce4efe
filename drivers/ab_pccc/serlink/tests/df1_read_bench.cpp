// Block reads per second of the DF1 driver module as it ships, on full duplex and as a
// half-duplex master, over a socat pseudo-terminal pair whose other end a simulated SLC 5/05
// answers, and the allocations per read on the driver's threads (the timer's and the port's,
// with the framework and the test host's own records of what the driver reports; the
// simulator's and the benchmark's threads are left out: tests/sim/driver_allocations.h).
//
// A pseudo-terminal does not pace bytes at the baud rate: the rate shows what the driver, the
// framework and the simulator cost, not what a line would carry.
#include <string>
#include <vector>

#include "drivers/ab_pccc/serlink/channel_prop.h"
#include "tests/sim/driver_allocations.h"
#include "tests/sim/pccc/df1_slave.h"
#include "tests/sim/pty_read_bench.h"

namespace {

constexpr LONG kPort = 15;
constexpr int kBlocks = 16;
constexpr DWORD kScanRateMs = 10;
constexpr DWORD kPassMs = 10;

// One block of 32 integers in each file: its first and last.
std::vector<std::string> Addresses() {
  std::vector<std::string> addresses;
  for (int i = 0; i < kBlocks; ++i) {
    for (const int element : {0, 31}) addresses.push_back("N" + std::to_string(10 + i) + ":" + std::to_string(element));
  }
  return addresses;
}

// Argument: the link protocol's number.
void BM_BlockReadsOverPty(benchmark::State& state) {
  nx::sim::MarkNotTheDriver();
  const auto protocol = static_cast<nx::serlink::Df1Protocol>(state.range(0));
  nx::sim::PcccResponder plc;
  for (int i = 0; i < kBlocks; ++i) plc.AddFile(static_cast<unsigned>(10 + i), 64);
  nx::sim::Df1Slave slave(
      plc, 1,
      protocol == nx::serlink::Df1Protocol::FullDuplex ? nx::sim::Df1Mode::FullDuplex : nx::sim::Df1Mode::HalfDuplex,
      nx::pccc::Df1Check::Crc);
  nx::sim::NotTheDriverCodec marked{slave};
  nx::sim::Simulator simulator{marked};
  nx::sim::PtyBenchLine line(simulator);
  if (!line.Start(state, SERLINK_MODULE, kPort, 19200, 'N')) return;
  if (auto* settings = static_cast<nx::serlink::CDf1ChannelProp*>(line.Channel().CustomProp())) {
    settings->Set({.protocol = static_cast<std::int32_t>(protocol), .slavePollDelayMs = 0});
  }
  line.StartDevice(u"SLC 5/05", 1, Addresses(), kScanRateMs);
  line.AwaitFirstReads(kBlocks, kPassMs);
  const std::size_t allocationsBefore = nx::sim::DriverAllocations();
  const nx::sim::PtyBenchLine::Run run = line.MeasureBlockReads(state, kBlocks, kScanRateMs);
  nx::sim::ReportDriverAllocationsPerRead(state, allocationsBefore, run.reads);
}

BENCHMARK(BM_BlockReadsOverPty)
    ->Arg(static_cast<int>(nx::serlink::Df1Protocol::FullDuplex))
    ->Arg(static_cast<int>(nx::serlink::Df1Protocol::HalfDuplex))
    ->Iterations(50)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
