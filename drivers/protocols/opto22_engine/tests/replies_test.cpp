// Where replies end (a write's status, a batch's echo, a refusal's zero byte, the power-up
// refusal's whole text), a batch's objects with one missing and one cut short, and the values
// of each object form.
#include "drivers/protocols/opto22_engine/replies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nx::protocols::opto22_engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::string_literals;

Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Only the lowest length byte is filled in, so this suits data of at most 255 bytes.
Bytes Object(const Bytes& data) {
  Bytes out{static_cast<std::uint8_t>(data.size()), 0, 0, 0};
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// The echo is spelt out here and not taken from BatchEcho, so a change to that function's text
// makes these tests fail.
Bytes Batch(int number, const Bytes& data) {
  Bytes out{0, 0};
  const Bytes echo = Of("TX.OBJS" + std::to_string(number));
  out.insert(out.end(), echo.begin(), echo.end());
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), echo.begin(), echo.end());
  out.push_back('\r');
  out.push_back('\n');
  return out;
}

TEST(OptoEngineReplies, RepliesEndWhereTheEngineEndsThem) {
  const Bytes batch = Batch(3, Object({1, 0, 0, 0}));
  // FC FF is -4 with the low byte first, the status that makes ReplyLength wait for the whole
  // text.
  Bytes powerUp = Of("\xFC\xFF"s + "TX.OBJSPowerup Clear Expected"s + "\0"s);
  const struct {
    const char* name;
    ReplyKind kind;
    Bytes bytes;
    std::size_t length;
  } cases[] = {
      {"a write's status", ReplyKind::Status, {0, 0, 'x'}, 2},
      {"one byte", ReplyKind::Status, {0}, 0},
      {"a batch", ReplyKind::Batch, batch, batch.size()},
      {"a batch without its last byte", ReplyKind::Batch, Bytes(batch.begin(), batch.end() - 1), 0},
      {"a refusal", ReplyKind::Batch, {0xF6, 0xFF, 'e', 'r', 0, 'x'}, 5},
      {"a refusal still coming", ReplyKind::Status, {0xF6, 0xFF, 'e'}, 0},
      {"the power-up refusal", ReplyKind::Batch, powerUp, powerUp.size()},
      {"the power-up refusal cut", ReplyKind::Batch, Of("\xFC\xFF\0TX.OBJSPower\0"s), 0},
  };
  // The plain refusal, F6 FF or -10, ends at the zero in position 4, so its length is 5 and the
  // trailing 'x' stays for the next reply. The cut power-up refusal holds two zeros and still
  // gives 0, because its text is incomplete.
  for (const auto& c : cases) EXPECT_EQ(ReplyLength(c.kind, 3, c.bytes), c.length) << c.name;
  EXPECT_EQ(ReplyStatus(powerUp), kPowerUpClearExpected);
}

TEST(OptoEngineReplies, ABatchGivesItsObjectsInOrder) {
  Bytes data = Object({1, 0, 0, 0});
  // This is 0x80000000 with the low byte first: the top bit alone, with no data behind it.
  const Bytes missing{0, 0, 0, 0x80};
  data.insert(data.end(), missing.begin(), missing.end());
  const Bytes text = Object(Of("hi"));
  data.insert(data.end(), text.begin(), text.end());
  data.insert(data.end(), {9, 0, 0, 0, 1});  // a length past the data
  const Bytes reply = Batch(12, data);
  // Five objects are asked for and three come back: the fourth claims nine bytes where one is
  // left, which ends the walk.
  const auto objects = BatchObjects(reply, 12, 5);
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(Integer32(objects[0].data), 1);
  EXPECT_TRUE(objects[1].missing);
  EXPECT_EQ(Text(objects[2].data), "hi");
  // The opening echo carries 12, so asking for batch 11 yields no objects.
  EXPECT_TRUE(BatchObjects(reply, 11, 5).empty());
}

TEST(OptoEngineReplies, ValuesOfEachForm) {
  EXPECT_EQ(Integer32(Bytes{0xFE, 0xFF, 0xFF, 0xFF}), -2);
  EXPECT_FALSE(Integer32(Bytes{1, 2, 3}));
  EXPECT_EQ(Float32(Bytes{0, 0, 0xCC, 0x41}), 25.5f);
  EXPECT_EQ(Float32(Bytes{0, 0, 0xC0, 0x7F}), 0.0f);  // not a number
  EXPECT_EQ(Float32(Bytes{1, 0, 0, 0}), 0.0f);        // a denormal
  Bytes analog(31, 0);
  // With both low bits set the float is read from bytes 11 to 14, here 00 00 CC 41. Clearing byte
  // 4 further down moves the read to bytes 7 to 10, where 00 00 80 3F is 1.0.
  analog[4] = 0x03;
  analog[13] = 0xCC;
  analog[14] = 0x41;
  EXPECT_EQ(AnalogPointValue(analog), 25.5f);
  analog[4] = 0;
  analog[9] = 0x80;
  analog[10] = 0x3F;
  EXPECT_EQ(AnalogPointValue(analog), 1.0f);
  Bytes digital(31, 0);
  digital[5] = 0x04;
  EXPECT_EQ(DigitalPointState(digital), true);
  // Byte 5 still holds 0x04, but the state is now taken from byte 6, which is zero.
  digital[4] = 0x03;
  EXPECT_EQ(DigitalPointState(digital), false);
  EXPECT_FALSE(DigitalPointState(Bytes(30)));
  EXPECT_FALSE(Text(Bytes(1026, 'a')));
}

}  // namespace
}  // namespace nx::protocols::opto22_engine
