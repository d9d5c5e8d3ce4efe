// Block reads per second of the 3964R driver module as it ships, over a socat pseudo-terminal
// pair whose other end a simulated S5 controller answers (3964R, with the block check)
// (tests/sim/pty_read_bench.h).
#include <string>
#include <vector>

#include "drivers/siemens/tests/sim/s5/partner_3964r.h"
#include "tests/sim/pty_read_bench.h"

namespace {

constexpr LONG kPort = 16;
constexpr int kBlocks = 8;
constexpr DWORD kScanRateMs = 10;
constexpr DWORD kPassMs = 10;

// Two words of each data block 1 to kBlocks, at the ends of one block of 64 data words.
std::vector<std::string> Addresses() {
  std::vector<std::string> addresses;
  for (int i = 1; i <= kBlocks; ++i) {
    for (const int word : {0, 63}) addresses.push_back("DB" + std::to_string(i) + ":KH" + std::to_string(word));
  }
  return addresses;
}

void BM_BlockReadsOverPty(benchmark::State& state) {
  nx::sim::S5MemoryImage memory;
  nx::sim::Partner3964R controller{memory, nx::protocols::s5::BlockCheck::Bcc};
  nx::sim::Simulator simulator{controller};
  nx::sim::PtyBenchLine line(simulator);
  if (!line.Start(state, S5_3964R_MODULE, kPort, 19200, 'E')) return;
  line.StartDevice(u"3964R", 0, Addresses(), kScanRateMs);
  line.AwaitFirstReads(kBlocks, kPassMs);
  line.MeasureBlockReads(state, kBlocks, kScanRateMs);
}

BENCHMARK(BM_BlockReadsOverPty)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
