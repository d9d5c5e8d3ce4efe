// Update datagrams of all thirteen bins of a Tricon, as a module sends them at its period,
// decoded per second: the head's checks, the CRC and the walk of the blocks. No other program
// reads these datagrams, so nothing runs beside it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "drivers/protocols/tsaa/update_frames.h"

namespace {

namespace tsaa = nx::protocols::tsaa;

// The bins' sizes in bytes: five bits bins (bin 8 of 5999 bits), the word bins.
constexpr int kBinBytes[tsaa::kBinCount] = {250, 250, 250, 250, 4000, 4000, 480, 4000, 750, 1476, 1000, 3000, 4000};

std::vector<tsaa::Bytes> Frames() {
  std::vector<tsaa::BinImage> bins;
  for (std::uint8_t b = 0; b < tsaa::kBinCount; ++b) {
    tsaa::BinImage bin{.bin = b, .data = tsaa::Bytes(static_cast<std::size_t>(kBinBytes[b]))};
    for (std::size_t i = 0; i < bin.data.size(); ++i) bin.data[i] = static_cast<std::uint8_t>(i + b);
    bins.push_back(std::move(bin));
  }
  return tsaa::UpdateFrames(1, tsaa::Family::Tricon, 1, 0, bins, 1472);
}

void BM_DecodeThirteenBinUpdate(benchmark::State& state) {
  const auto frames = Frames();
  std::vector<tsaa::Block> blocks;
  std::size_t stored = 0;
  for (auto _ : state) {
    for (const auto& frame : frames) {
      if (tsaa::CheckUpdateAddress(frame, 1, tsaa::Family::Tricon) != tsaa::Fault::None) state.SkipWithError("head");
      if (tsaa::DecodeUpdateBlocks(frame, tsaa::Family::Tricon, blocks) != tsaa::Fault::None)
        state.SkipWithError("body");
      stored += blocks.size();
    }
    benchmark::DoNotOptimize(stored);
  }
  state.counters["datagrams/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * frames.size()), benchmark::Counter::kIsRate);
  state.counters["datagrams per update"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_DecodeThirteenBinUpdate);

}  // namespace

BENCHMARK_MAIN();
