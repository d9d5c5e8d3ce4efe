// The decode of the measured data of a whole block: a reply to "FD1" of 560 channels, each a
// record of a 16-bit or a 32-bit value with its decimal places, decoded per second. No other
// program reads the recorders' binary data, so nothing runs beside it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "drivers/protocols/yokogawa/binary_data.h"

namespace {

using namespace nx::yokogawa;

constexpr int kChannels = 560;

// The reply's header, the date and time, then one record a channel and the 2 closing bytes; a
// 32-bit record names its channel by one byte.
std::vector<std::uint8_t> Reply(bool wide) {
  std::vector<std::uint8_t> records;
  for (int channel = 1; channel <= kChannels; ++channel) {
    const std::uint32_t raw = static_cast<std::uint32_t>(channel * 7);
    if (wide) {
      records.insert(records.end(), {0x80, static_cast<std::uint8_t>(channel & 0xFF)});
    } else {
      records.insert(records.end(), {static_cast<std::uint8_t>(channel >> 8), static_cast<std::uint8_t>(channel)});
    }
    records.insert(records.end(), {0x12, 0x00});
    for (int b = 0; b < (wide ? 4 : 2); ++b) records.push_back(static_cast<std::uint8_t>(raw >> (8 * b)));
  }
  const std::size_t count = 20 + records.size();
  std::vector<std::uint8_t> reply{
      'E', 'B', '\r', '\n', static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8), 0, 0};
  reply.resize(4 + 22, 0);
  reply.insert(reply.end(), records.begin(), records.end());
  reply.insert(reply.end(), {0, 0});
  return reply;
}

void BM_Decode560ChannelReply(benchmark::State& state) {
  const bool wide = state.range(0) != 0;
  const std::vector<std::uint8_t> reply = Reply(wide);
  // Channels by number as the block holds them, with one or two decimal places.
  std::vector<ChannelScale> scales(kChannels + 1);
  for (std::size_t channel = 0; channel < scales.size(); ++channel)
    scales[channel].exponent = -1 - static_cast<int>(channel % 2);
  BinaryData data;
  for (auto _ : state) {
    if (!DecodeBinaryData(reply, DataHandling::PlusInf, scales, data) ||
        data.records.size() != static_cast<std::size_t>(kChannels)) {
      state.SkipWithError("the reply did not decode");
      return;
    }
    benchmark::DoNotOptimize(data.records.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(data.records.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(reply.size()));
}

BENCHMARK(BM_Decode560ChannelReply)->ArgName("wide")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
