/*
 * Pins the exact bytes of subscriptions, write requests and write responses, and the faults the
 * response decoder returns. Short messages are compared with literal bytes, so a builder and a
 * decoder that erred in the same way would still be noticed; the long split write is read back
 * field by field at fixed offsets. The tests share no state and can run in any order.
 */
#include "drivers/protocols/tsaa/tsaa_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tsaa = nx::protocols::tsaa;
using tsaa::Bytes;
using tsaa::Family;
using tsaa::Fault;

namespace {

std::uint16_t U16(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// The CRC bytes were computed with python3: zlib.crc32(...).to_bytes(4, "little").
TEST(TsaaMessages, SubscriptionOfNodeFiveForBinsZeroAndTen) {
  // Bins 0 and 10 make the mask 0x0401 and 1000 ms is 0x03E8, both big-endian. The length 0x0C
  // counts the twelve bytes before the CRC.
  const Bytes message = tsaa::Subscription(5, Family::Tricon, 1u << 0 | 1u << 10, 1000);
  EXPECT_EQ(message,
            (Bytes{0x02, 0x05, 0x00, 0x00, 0x03, 0x00, 0x00, 0x0C, 0x04, 0x01, 0x03, 0xE8, 0xB9, 0xDA, 0x9A, 0xA6}));
  EXPECT_TRUE(tsaa::CrcHolds(message));
  EXPECT_EQ(tsaa::Subscription(5, Family::Trident, 1, 1000)[3], 1);
}

TEST(TsaaMessages, WordsInEachFamilysOrder) {
  Bytes tricon;
  Bytes trident;
  tsaa::AppendWord(tricon, 0x11223344, Family::Tricon);
  tsaa::AppendWord(trident, 0x11223344, Family::Trident);
  EXPECT_EQ(tricon, (Bytes{0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(trident, (Bytes{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(tsaa::WordAt(tricon, Family::Tricon), 0x11223344u);
  EXPECT_EQ(tsaa::WordAt(trident, Family::Trident), 0x11223344u);
}

TEST(TsaaMessages, WriteItemsInOrderInOneMessage) {
  std::vector<tsaa::WriteItem> items;
  items.push_back({.bin = 1, .offset = 7, .count = 1, .elementBytes = 1, .data = {1}});
  Bytes word;
  tsaa::AppendWord(word, 0x3F800000, Family::Trident);
  items.push_back({.bin = 10, .offset = 300, .count = 1, .elementBytes = 4, .data = word});
  const auto messages = tsaa::WriteMessages(9, Family::Trident, 0x41, items);
  ASSERT_EQ(messages.size(), 1u);
  const Bytes& m = messages[0];
  EXPECT_EQ(m.size(), 12u + 9 + 12 + 4);
  // Length 33 is 12 bytes of head, 9 for the one-byte item and 12 for the word item; the CRC's
  // four are left out.
  EXPECT_EQ((Bytes{m.begin(), m.begin() + 12}), (Bytes{3, 9, 0, 1, 3, 0x41, 0, 33, 0, 2, 0, 0}));
  EXPECT_EQ((Bytes{m.begin() + 12, m.begin() + 21}), (Bytes{1, 0, 0, 0, 0, 7, 0, 1, 1}));
  EXPECT_EQ((Bytes{m.begin() + 21, m.begin() + 33}), (Bytes{10, 0, 0, 0, 0x01, 0x2C, 0, 1, 0x3F, 0x80, 0, 0}));
  EXPECT_TRUE(tsaa::CrcHolds(m));
}

// A write longer than one message goes out in pieces of consecutive offsets, each message at
// most 1024 bytes and numbered one after the other.
TEST(TsaaMessages, LongWriteSplitOverMessages) {
  // Of 1024 bytes, 12 go to the message head, 8 to the item head and 4 to the CRC. That leaves
  // 1000 bytes or 250 words, so 300 words split into 250 and 50.
  tsaa::WriteItem item{.bin = 12, .offset = 100, .count = 300, .elementBytes = 4, .data = {}};
  for (std::uint32_t i = 0; i < 300; ++i) tsaa::AppendWord(item.data, i, Family::Tricon);
  const auto messages = tsaa::WriteMessages(2, Family::Tricon, 255, {&item, 1});
  ASSERT_EQ(messages.size(), 2u);
  // Starting at 255 shows the one-byte sequence number wrapping to 0.
  EXPECT_EQ(messages[0][5], 255);
  EXPECT_EQ(messages[1][5], 0);
  std::uint32_t next = 0;
  for (const Bytes& m : messages) {
    EXPECT_LE(m.size(), tsaa::kLongestWrite);
    EXPECT_TRUE(tsaa::CrcHolds(m));
    EXPECT_EQ(U16(m, 6) + 4u, m.size());
    // The offsets 16, 18 and 20 read below belong to the first item, so exactly one item per
    // message is required before going on.
    ASSERT_EQ(U16(m, 8), 1);
    EXPECT_EQ(U16(m, 16), 100 + next);
    const std::uint16_t count = U16(m, 18);
    EXPECT_EQ(tsaa::WordAt({m.data() + 20, 4}, Family::Tricon), next);
    next += count;
  }
  EXPECT_EQ(next, 300u);
  EXPECT_EQ(U16(messages[0], 18), 250);
}

TEST(TsaaMessages, WriteItemWithWrongDataSizeBuildsNothing) {
  // Two elements of four bytes need 8 bytes of data, one more than given.
  const tsaa::WriteItem item{.bin = 10, .offset = 0, .count = 2, .elementBytes = 4, .data = Bytes(7)};
  EXPECT_TRUE(tsaa::WriteMessages(1, Family::Tricon, 0, {&item, 1}).empty());
}

TEST(TsaaMessages, WriteResponseChecks) {
  const Bytes good = tsaa::WriteResponseMessage(7, Family::Trident, 9, 5, 2);
  EXPECT_EQ(good, (Bytes{4, 7, 0, 1, 0, 9, 0, 12, 5, 2, 0, 0, 0x5E, 0x70, 0xA1, 0x22}));
  const auto decoded = tsaa::DecodeWriteResponse(good, 7, Family::Trident, 9);
  EXPECT_EQ(decoded.fault, Fault::None);
  EXPECT_EQ(decoded.code, 5);
  EXPECT_EQ(decoded.subReason, 2);

  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
    Fault fault;
  };
  const Case cases[] = {
      {"type", 0, 1, Fault::MessageType},     {"node", 1, 8, Fault::NodeNumber}, {"model", 3, 0, Fault::Model},
      {"sequence", 5, 8, Fault::OldSequence}, {"length", 7, 13, Fault::Format},  {"crc", 13, 0, Fault::Crc},
  };
  // The CRC is not renewed after the change: the decoder judges type, node, model, sequence and
  // length first, so those faults show before the CRC's. Length 13 fails because 13 + 4 is not 16.
  for (const Case& c : cases) {
    Bytes bad = good;
    bad[c.at] = c.value;
    EXPECT_EQ(tsaa::DecodeWriteResponse(bad, 7, Family::Trident, 9).fault, c.fault) << c.what;
  }
  // Five bytes are too few for the head; fifteen pass the head checks but disagree with the stored
  // length, 12 + 4.
  EXPECT_EQ(tsaa::DecodeWriteResponse({good.data(), 5}, 7, Family::Trident, 9).fault, Fault::Format);
  EXPECT_EQ(tsaa::DecodeWriteResponse({good.data(), 15}, 7, Family::Trident, 9).fault, Fault::Format);
}

}  // namespace
