// The binary measured data: 16- and 32-bit records, the special values under the three data
// handlings, decimal and log scales, and headers that are short or count past the reply.
#include "drivers/protocols/yokogawa/binary_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace nx::yokogawa {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A reply with the date 26/12/29 10:20:30 and the records' bytes: the count covers the 4 bytes
// after itself in the header, 22 of date and time, the records and 2 closing bytes, less 8.
std::vector<std::uint8_t> Reply(const std::vector<std::uint8_t>& records) {
  const std::size_t count = 20 + records.size();
  std::vector<std::uint8_t> reply{
      'E', 'B', '\r', '\n', static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8), 0, 0};
  reply.resize(4 + 12, 0);
  for (const std::uint8_t b : {26, 12, 29, 10, 20, 30}) reply.push_back(b);
  reply.resize(4 + 22, 0);
  reply.insert(reply.end(), records.begin(), records.end());
  reply.insert(reply.end(), {0, 0});
  return reply;
}

std::vector<ChannelScale> Scales(int exponent) {
  std::vector<ChannelScale> scales(441);
  for (ChannelScale& s : scales) s.exponent = exponent;
  return scales;
}

TEST(BinaryDataTest, RecordsOfBothWidthsWithTheirChannelStatusAndTime) {
  const auto reply = Reply({0x80, 0x05, 0x21, 0x00, 0x10, 0x27, 0x00, 0x00,  // channel 5, 32-bit 10000
                            0x00, 0x05, 0x00, 0x43, 0xD2, 0x04,              // channel 5, 16-bit 1234
                            0x01, 0x2C, 0x00, 0x00, 0xFF, 0xFF});            // channel 300, 16-bit -1
  BinaryData data;
  ASSERT_TRUE(DecodeBinaryData(reply, DataHandling::None, Scales(-2), data));
  EXPECT_EQ(data.time.year, 26);
  EXPECT_EQ(data.time.second, 30);
  ASSERT_EQ(data.records.size(), 3u);
  EXPECT_EQ(data.records[0].channel, 5);
  EXPECT_EQ(data.records[0].status, 0x0021);
  EXPECT_DOUBLE_EQ(data.records[0].value, 100.0);
  EXPECT_EQ(data.records[1].channel, 5);
  EXPECT_DOUBLE_EQ(data.records[1].value, 12.34);
  // The status bytes are kept in the order they came.
  EXPECT_EQ(data.records[1].status, 0x4300);
  EXPECT_EQ(data.records[2].channel, 300);
  EXPECT_DOUBLE_EQ(data.records[2].value, -0.01);
}

TEST(BinaryDataTest, SpecialValuesFollowTheDataHandling) {
  struct Case {
    std::int32_t raw;
    bool wide;
    DataHandling handling;
    double value;
  };
  const Case cases[] = {
      {0x8002, false, DataHandling::None, 32770},
      {0x8002, false, DataHandling::PlusInf, kInf},
      {0x8002, false, DataHandling::MinusInf, -kInf},
      {0x7FFF, false, DataHandling::PlusInf, kInf},
      {0x7FFF, false, DataHandling::MinusInf, kInf},
      {0x8001, false, DataHandling::PlusInf, -kInf},
      {static_cast<std::int32_t>(0x80028002), true, DataHandling::None, static_cast<std::int32_t>(0x80028002)},
      {static_cast<std::int32_t>(0x80018001), true, DataHandling::PlusInf, -kInf},
      {0x7FFF7FFF, true, DataHandling::MinusInf, kInf},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleValue(c.raw, c.wide, c.handling,
                         ChannelScale{.exponent = -1, .logScale = false, .setpointExponent = 0, .log = {}}),
              c.value)
        << std::hex << c.raw;
  }
}

TEST(BinaryDataTest, LogScaleRunsFromTheLowToTheHighExponent) {
  ChannelScale scale{
      .exponent = 0,
      .logScale = true,
      .setpointExponent = 0,
      .log = {.rawExponent = 0, .multiplier = 1, .rawLow = 0, .rawHigh = 1000, .lowExponent = -2, .highExponent = 2}};
  EXPECT_DOUBLE_EQ(ScaleValue(500, false, DataHandling::None, scale), 1.0);
  EXPECT_DOUBLE_EQ(ScaleValue(1000, false, DataHandling::None, scale), 100.0);
  scale.log.rawHigh = 0;  // a range that cannot be read
  EXPECT_EQ(ScaleValue(500, false, DataHandling::None, scale), kInf);
}

TEST(BinaryDataTest, ShortHeadersCountsPastTheReplyAndChannelsPastTheTableAreRefused) {
  BinaryData data;
  const auto scales = Scales(0);
  auto reply = Reply({0x00, 0x05, 0x00, 0x00, 0x01, 0x00});
  EXPECT_FALSE(DecodeBinaryData(std::span(reply).first(7), DataHandling::None, scales, data));
  reply[4] += 1;  // one byte more than the reply holds
  EXPECT_FALSE(DecodeBinaryData(reply, DataHandling::None, scales, data));
  reply[0] = 'E';
  reply[1] = 'A';
  EXPECT_FALSE(DecodeBinaryData(reply, DataHandling::None, scales, data));
  // A record of a channel the table does not hold is left out.
  const auto far = Reply({0x7F, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x07, 0x00});
  ASSERT_TRUE(DecodeBinaryData(far, DataHandling::None, scales, data));
  ASSERT_EQ(data.records.size(), 1u);
  EXPECT_EQ(data.records[0].channel, 2);
  EXPECT_EQ(data.records[0].value, 7);
}

}  // namespace
}  // namespace nx::yokogawa
