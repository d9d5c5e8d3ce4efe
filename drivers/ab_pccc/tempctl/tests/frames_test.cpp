// The request frames and their block check, the reply receiver's bad frames, the reply check's
// details, and the value scaling of reads and writes.
#include "drivers/ab_pccc/tempctl/frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ab_pccc/tempctl/values.h"

namespace nx::tempctl {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Request(int node, const std::string& text) {
  std::array<std::uint8_t, kMaxRequestFrame> frame{};
  const std::size_t length = BuildRequest(node, text, frame);
  return Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(length));
}

// A reply frame from its body (node through the data), ETX and the check added.
Bytes Reply(const std::string& body) {
  Bytes frame{kStx};
  frame.insert(frame.end(), body.begin(), body.end());
  frame.push_back(kEtx);
  std::uint8_t check = 0;
  for (std::size_t i = 1; i < frame.size(); ++i) check ^= frame[i];
  frame.push_back(check);
  return frame;
}

// Feeds the frame; whether it came whole.
bool FeedAll(ReplyReceiver& receiver, const Bytes& frame) {
  bool whole = false;
  for (const std::uint8_t byte : frame) whole = receiver.Feed(byte);
  return whole;
}

TEST(TempctlFrames, ReadingTheSetPointOfNode5) {
  const Bytes frame = Request(5, ReadText("C1", 0x0003, 1));
  const std::string text = "050000101C10003000001";
  Bytes expected{kStx};
  expected.insert(expected.end(), text.begin(), text.end());
  expected.push_back(kEtx);
  std::uint8_t check = 0;
  for (std::size_t i = 1; i < expected.size(); ++i) check ^= expected[i];
  expected.push_back(check);
  EXPECT_EQ(frame, expected);

  EXPECT_EQ(ReadText("C1", 0x000E, 2), "0101C1000E000002");
  EXPECT_EQ(WriteText("C1", 0x0019, 25),
            "0102C10019000001"
            "00000019");
  EXPECT_EQ(WriteText("C1", 0x0003, -2),
            "0102C10003000001"
            "FFFFFFFE");
  EXPECT_EQ(OperationText("06", 1), "30050601");
  EXPECT_TRUE(Request(100, "0503").empty());
  EXPECT_TRUE(Request(1, std::string(kMaxCommandText + 1, '0')).empty());
}

TEST(TempctlFrames, BadFramesAreNeverWhole) {
  const Bytes good = Reply("0500000101000000000003E8");
  struct Case {
    const char* name;
    Bytes frame;
  };
  Bytes otherNode = good;
  otherNode[2] = '6';
  Bytes subAddress = good;
  subAddress[3] = '1';
  Bytes badCheck = good;
  badCheck.back() ^= 0x01;
  const Case cases[] = {
      {"no STX", Bytes(good.begin() + 1, good.end())},
      {"another node", otherNode},
      {"another sub-address", subAddress},
      {"a bad check", badCheck},
      {"over 39 bytes", Reply("050000010100000000" + std::string(22, '0'))},
  };
  for (const Case& c : cases) {
    ReplyReceiver receiver;
    receiver.Listen(5);
    EXPECT_FALSE(FeedAll(receiver, c.frame)) << c.name;
    EXPECT_EQ(receiver.Current(), ReplyReceiver::State::Bad) << c.name;
    EXPECT_FALSE(FeedAll(receiver, good)) << c.name << ": what follows waits for the time-out";
  }
  ReplyReceiver receiver;
  receiver.Listen(5);
  ASSERT_TRUE(FeedAll(receiver, good));
  EXPECT_EQ(receiver.Body().size(), 25u);
  receiver.Listen(5);
  EXPECT_TRUE(FeedAll(receiver, Reply("050000010100000000" + std::string(20, '0')))) << "39 bytes through ETX";
}

TEST(TempctlFrames, ReplyCheckDetails) {
  struct Case {
    std::string body;
    const char* command;
    bool ok;
    const char16_t* details;
  };
  const Case cases[] = {
      {"0500000101000000000003E8", "0101", true, u""},
      {"05000001021001", "0102", false, u"Response Code = 1001"},
      {"050014", "0101", false, u"End Code = 14, No Cmd Text in Frame"},
      {"0500", "0101", false, u"Frame Too Small"},
      {"05000001030000", "0102", false, u"SRC Mismatch"},
      {"05000501010000", "0101", false, u"End Code = 05"},
      {"05000002021001", "0102", false, u"MRC Mismatch, Response Code = 1001"},
  };
  for (const Case& c : cases) {
    ReplyReceiver receiver;
    receiver.Listen(5);
    ASSERT_TRUE(FeedAll(receiver, Reply(c.body))) << c.body;
    const ReplyCheck check = CheckReply(receiver.Body(), c.command);
    EXPECT_EQ(check.ok, c.ok) << c.body;
    EXPECT_EQ(check.details, c.details) << c.body;
  }
  std::array<std::uint32_t, 2> values{};
  EXPECT_TRUE(ReadValues("000003E8FFFFFFFE", values));
  EXPECT_EQ(values[0], 1000u);
  EXPECT_EQ(values[1], 0xFFFFFFFEu);
  EXPECT_FALSE(ReadValues("000003E8", values)) << "one value short";
  EXPECT_FALSE(ReadValues("000003E8FFFFFFFE00000001", values)) << "one value more";
  EXPECT_FALSE(ReadValues("000003X8FFFFFFFE", values));
}

TEST(TempctlValues, ScalingOfReadsAndWrites) {
  const Scaling scaled{.scalingClass = -1, .scaledParameter = true, .processValueScaling = true, .factor = 10.0F};
  const Scaling unscaled{.scalingClass = -1, .scaledParameter = true, .processValueScaling = false};
  const Scaling tenths{.scalingClass = 0};
  const Scaling hundredths{.scalingClass = 1};
  EXPECT_DOUBLE_EQ(EngineeringValue(1000, scaled), 100.0);
  EXPECT_DOUBLE_EQ(EngineeringValue(1000, unscaled), 1000.0);
  EXPECT_DOUBLE_EQ(EngineeringValue(-25, tenths), -2.5);
  EXPECT_DOUBLE_EQ(EngineeringValue(1234, hundredths), 12.34);
  EXPECT_EQ(DeviceValue(12.345, tenths), 123);
  EXPECT_EQ(DeviceValue(-1.5, unscaled), -2);
  EXPECT_EQ(DeviceValue(2.5, tenths), 25);
  EXPECT_EQ(DeviceValue(1.235, hundredths), 124);
  EXPECT_EQ(DeviceValue(55.5, scaled), 555);
  EXPECT_EQ(DeviceValue(1e12, unscaled), INT32_MAX) << "cut at the bound";
}

}  // namespace
}  // namespace nx::tempctl
