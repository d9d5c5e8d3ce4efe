// Block reads per second of the programming-port driver module as it ships, over a socat
// pseudo-terminal pair whose other end a simulated programming port answers (byte-addressed
// memory, 2-byte addresses) (tests/sim/pty_read_bench.h).
#include <string>
#include <vector>

#include "drivers/siemens/tests/sim/s5/as511_port.h"
#include "tests/sim/pty_read_bench.h"

namespace {

constexpr LONG kPort = 17;
constexpr int kBlocks = 8;
constexpr DWORD kScanRateMs = 10;
constexpr DWORD kPassMs = 10;

// Two words of each data block 1 to kBlocks, at the ends of one block of 128 data words.
std::vector<std::string> Addresses() {
  std::vector<std::string> addresses;
  for (int i = 1; i <= kBlocks; ++i) {
    for (const int word : {0, 127}) addresses.push_back("DB" + std::to_string(i) + ":KH" + std::to_string(word));
  }
  return addresses;
}

void BM_BlockReadsOverPty(benchmark::State& state) {
  nx::sim::As511Port controller{{}};
  nx::sim::Simulator simulator{controller};
  nx::sim::PtyBenchLine line(simulator);
  if (!line.Start(state, S5_AS511_MODULE, kPort, 19200, 'E')) return;
  line.StartDevice(u"135U - 928", 0, Addresses(), kScanRateMs);
  line.AwaitFirstReads(kBlocks, kPassMs);
  line.MeasureBlockReads(state, kBlocks, kScanRateMs);
}

BENCHMARK(BM_BlockReadsOverPty)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
