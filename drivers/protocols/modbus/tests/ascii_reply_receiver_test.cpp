#include "drivers/protocols/modbus/ascii_reply_receiver.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus {
namespace {

using testing::AsBytes;
using testing::Bytes;
using testing::Hex;
using testing::ToHex;
using Result = AsciiReplyReceiver::Result;

// The text frame of a binary reply (unit and PDU) with its LRC.
std::string Frame(const std::string& hex) {
  Bytes binary = Hex(hex);
  binary.push_back(Lrc(binary));
  Bytes text(kAsciiMaxTextLength);
  text.resize(ToAsciiText(binary, text));
  return std::string(text.begin(), text.end());
}

// Feeds the characters; "reply <binary> at <index>", "<cause> at <index>", or "none".
std::string Receive(AsciiReplyReceiver& receiver, const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (receiver.Feed(static_cast<std::uint8_t>(line[i])) != Result::Reply) continue;
    std::array<std::uint8_t, kAsciiMaxBinaryLength> binary{};
    std::size_t length = 0;
    const Cause cause = receiver.Decode(binary, length);
    if (cause != Cause::Ok) return std::string(ToString(cause)) + " at " + std::to_string(i);
    return "reply " + ToHex(std::span<const std::uint8_t>(binary.data(), length)) + " at " + std::to_string(i);
  }
  return "none";
}

TEST(ModbusAsciiReplyReceiver, ARequestGoesOutAsText) {
  std::array<std::uint8_t, kAsciiMaxBinaryLength> binary{};
  const Bytes pdu = Hex("03 00 00 00 02");
  const std::size_t length = kAsciiFraming.wrap({.unit = 1}, pdu, binary);
  Bytes text(kAsciiMaxTextLength);
  text.resize(ToAsciiText(std::span<const std::uint8_t>(binary.data(), length), text));
  EXPECT_EQ(std::string(text.begin(), text.end()), ":010300000002FA\r\n");
}

TEST(ModbusAsciiReplyReceiver, FollowsEachReplyShape) {
  const std::string read = Frame("01 03 04 00 01 00 02");
  struct Case {
    const char* name;
    bool write;
    std::uint8_t function;
    std::string line;
    std::string want;
  };
  const Case cases[] = {
      {"read reply", false, 3, read, "reply 01 03 04 00 01 00 02 F5 at " + std::to_string(read.size() - 1)},
      {"noise before the colon", false, 3, "\x7F\r\nZ" + read, "reply 01 03 04 00 01 00 02 F5 at 22"},
      {"write reply, function 6", true, 6, Frame("01 06 00 01 00 03"), "reply 01 06 00 01 00 03 F5 at 16"},
      {"write reply, function 16", true, 16, Frame("01 10 00 01 00 02"), "reply 01 10 00 01 00 02 EC at 16"},
      {"mask write reply", true, 22, Frame("01 16 00 04 00 F2 00 25"), "reply 01 16 00 04 00 F2 00 25 CE at 20"},
      {"exception", false, 3, Frame("01 83 02"), "reply 01 83 02 7A at 10"},
      {"exception to a write", true, 16, Frame("01 90 03"), "reply 01 90 03 6C at 10"},
      {"lower-case LRC", false, 3, ":01030400010002f5\r\n", "BadText at 18"},
      {"wrong LRC", false, 3, ":01030400010002F4\r\n", "BadLrc at 18"},
      {"lower-case data", false, 3, ":0103040001000aF5\r\n", "BadText at 18"},
      {"byte count 0 never completes", false, 3, Frame("01 03 00") + Frame("01 03 00"), "none"},
  };
  for (const Case& c : cases) {
    AsciiReplyReceiver receiver;
    receiver.Expect(c.write, c.function);
    EXPECT_EQ(Receive(receiver, c.line), c.want) << c.name;
  }
}

TEST(ModbusAsciiReplyReceiver, NothingIsTakenUntilARequestWasSent) {
  AsciiReplyReceiver receiver;
  EXPECT_EQ(receiver.Feed(':'), Result::Ignored);
  receiver.Expect(false, 3);
  EXPECT_EQ(receiver.Feed('x'), Result::Ignored);
  EXPECT_EQ(receiver.Feed(':'), Result::Accepted);
  receiver.Stop();
  EXPECT_EQ(receiver.Feed('0'), Result::Ignored);
}

}  // namespace
}  // namespace nx::modbus
