#include "drivers/modbus/common/stream_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace nx::modbus {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A stream of the bytes 0, 1, 2, ... that gives at most `chunk` bytes a receive and fails once
// `total` are given.
struct CountingStream {
  std::size_t chunk;
  std::size_t total;
  std::size_t given = 0;
  int receives = 0;

  std::size_t operator()(std::span<std::uint8_t> room) {
    ++receives;
    const std::size_t n = std::min({chunk, room.size(), total - given});
    for (std::size_t i = 0; i < n; ++i) room[i] = static_cast<std::uint8_t>(given + i);
    given += n;
    return n;
  }
};

Bytes Counting(std::size_t from, std::size_t count) {
  Bytes bytes(count);
  std::iota(bytes.begin(), bytes.end(), static_cast<std::uint8_t>(from));
  return bytes;
}

TEST(StreamBuffer, HandsOutExactlyWhatIsAskedWhateverTheChunks) {
  struct Case {
    std::size_t chunk;
    std::vector<std::size_t> asks;
    int receives;  // receives the asks take
  };
  const Case cases[] = {
      {.chunk = 64, .asks = {7, 5}, .receives = 1},            // a header and its PDU in one receive
      {.chunk = 1, .asks = {7, 5}, .receives = 12},            // byte by byte
      {.chunk = 5, .asks = {7, 5, 7, 5}, .receives = 5},       // chunks across the asks
      {.chunk = 64, .asks = {7, 16, 7, 16}, .receives = 2},    // two responses in the room of a 32-byte buffer
      {.chunk = 30, .asks = {20, 20, 20, 20}, .receives = 4},  // kept bytes move to the front for a long ask
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chunks of " << c.chunk);
    StreamBuffer<32> buffer;
    CountingStream stream{.chunk = c.chunk, .total = 1000};
    std::size_t offset = 0;
    for (const std::size_t ask : c.asks) {
      Bytes into(ask);
      ASSERT_TRUE(buffer.Take(into, stream));
      EXPECT_EQ(into, Counting(offset, ask));
      offset += ask;
    }
    EXPECT_EQ(stream.receives, c.receives);
    EXPECT_EQ(buffer.Kept(), stream.given - offset);
  }
}

TEST(StreamBuffer, FailedStreamOrOversizedAskTakesNothingAndDropsWhatWasKept) {
  StreamBuffer<32> buffer;
  CountingStream stream{.chunk = 32, .total = 10};
  Bytes header(7);
  ASSERT_TRUE(buffer.Take(header, stream));
  EXPECT_EQ(buffer.Kept(), 3u);
  Bytes pdu(5);
  EXPECT_FALSE(buffer.Take(pdu, stream));
  EXPECT_EQ(buffer.Kept(), 0u);

  Bytes tooLong(33);
  EXPECT_FALSE(buffer.Take(tooLong, stream));
}

}  // namespace
}  // namespace nx::modbus
