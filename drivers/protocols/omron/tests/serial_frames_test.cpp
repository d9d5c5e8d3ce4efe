#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/protocols/common/checksums.h"
#include "drivers/protocols/omron/hostlink_fins.h"
#include "drivers/protocols/omron/toolbus_frames.h"

namespace nx::omron {
namespace {

using Bytes = std::vector<std::uint8_t>;
using HostFeed = HostLinkResponseAssembler::Feed;
using BusFeed = ToolbusResponseAssembler::Feed;

TEST(HostLinkFins, ReadOfTenWordsFromDm0000) {
  EXPECT_EQ(HostLinkFinsFrame({}, kMemoryAreaRead, MemoryAreaReadParameters(0x82, 0, 0, 10)),
            "@00FA080000200000000000000010182000000000A06*\r");
  EXPECT_EQ(HostLinkAbortFrame(5).substr(0, 5), "@05XZ");
  EXPECT_EQ(HostLinkAbortFrame(5).substr(7), "*\r");
}

// A response with its FCS (right, or changed by `fcsError`), after the thirty echoed characters.
std::string Response(const std::string& codes, const std::string& data, int fcsError = 0) {
  const std::string body = "@" + std::string(kHostLinkResponseHead - 1, '0') + codes + data;
  const auto fcs = static_cast<std::uint8_t>(HostLinkFcs(body) ^ fcsError);
  constexpr char kDigits[] = "0123456789ABCDEF";
  return body + kDigits[fcs >> 4] + kDigits[fcs & 0x0F] + "*\r";
}

HostFeed FeedAll(HostLinkResponseAssembler& assembler, const std::string& text) {
  HostFeed last = HostFeed::Pending;
  for (const char c : text) last = assembler.Take(static_cast<std::uint8_t>(c));
  return last;
}

TEST(HostLinkFins, ResponsesByCharacter) {
  HostLinkResponseAssembler assembler;
  assembler.Listen(8);
  ASSERT_EQ(FeedAll(assembler, Response("0000", "12345678")), HostFeed::Whole);
  EXPECT_TRUE(assembler.FcsMatches());
  EXPECT_EQ(assembler.Data(), "12345678");
  FinsBytes data;
  ASSERT_TRUE(HexToBytes(assembler.Data(), data));
  EXPECT_EQ(data, (Bytes{0x12, 0x34, 0x56, 0x78}));

  assembler.Listen(8);
  ASSERT_EQ(FeedAll(assembler, Response("0000", "12345678", 1)), HostFeed::Whole);
  EXPECT_FALSE(assembler.FcsMatches()) << "a normal response with a wrong FCS";

  // An error response carries no data: its FCS stands before "*".
  assembler.Listen(8);
  ASSERT_EQ(FeedAll(assembler, Response("2206", "")), HostFeed::Whole);
  EXPECT_EQ(assembler.Main(), 0x22);
  EXPECT_EQ(assembler.Sub(), 0x06);
  EXPECT_TRUE(assembler.FcsMatches());

  assembler.Listen(0);
  EXPECT_EQ(assembler.Take('X'), HostFeed::Noise) << "no response starts without '@'";
}

TEST(Toolbus, ReadOfTenWordsFromD100) {
  const Bytes frame = ToolbusFrame({}, 7, kMemoryAreaRead, MemoryAreaReadParameters(0x82, 100, 0, 10));
  const Bytes body{0xAB, 0x00, 0x14, 0x80, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                   0x00, 0x07, 0x01, 0x01, 0x82, 0x00, 0x64, 0x00, 0x00, 0x0A};
  ASSERT_EQ(frame.size(), body.size() + 2);
  EXPECT_EQ(Bytes(frame.begin(), frame.end() - 2), body);
  const std::uint16_t sum = protocols::Sum16(body);
  EXPECT_EQ(frame[frame.size() - 2], sum >> 8);
  EXPECT_EQ(frame.back(), sum & 0xFF);
}

Bytes ToolbusResponse(std::uint8_t main, const Bytes& data, int sumError = 0) {
  Bytes frame{0xAB, 0x00, static_cast<std::uint8_t>(16 + data.size())};
  for (int i = 0; i < 12; ++i) frame.push_back(0);
  frame.push_back(main);
  frame.push_back(0);
  frame.insert(frame.end(), data.begin(), data.end());
  const auto sum = static_cast<std::uint16_t>(protocols::Sum16(frame) + sumError);
  frame.push_back(static_cast<std::uint8_t>(sum >> 8));
  frame.push_back(static_cast<std::uint8_t>(sum));
  return frame;
}

TEST(Toolbus, ResponsesByByte) {
  ToolbusResponseAssembler assembler;
  const auto feed = [&](const Bytes& bytes) {
    BusFeed last = BusFeed::Pending;
    for (const std::uint8_t b : bytes) last = assembler.Take(b);
    return last;
  };
  assembler.Listen(true);
  ASSERT_EQ(feed(ToolbusResponse(0, {0x12, 0x34})), BusFeed::Whole);
  EXPECT_TRUE(assembler.SumMatches());
  EXPECT_EQ(Bytes(assembler.Data().begin(), assembler.Data().end()), (Bytes{0x12, 0x34}));

  assembler.Listen(true);
  ASSERT_EQ(feed(ToolbusResponse(0, {0x12, 0x34}, 1)), BusFeed::Whole);
  EXPECT_FALSE(assembler.SumMatches());

  assembler.Listen(true);
  ASSERT_EQ(feed(ToolbusResponse(0x11, {})), BusFeed::Whole);
  EXPECT_EQ(assembler.Main(), 0x11);
  EXPECT_TRUE(assembler.SumMatches());
}

}  // namespace
}  // namespace nx::omron
