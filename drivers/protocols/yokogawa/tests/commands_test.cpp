// The commands as they go on the wire, and texts that would carry a second command refused.
#include <gtest/gtest.h>

#include <string>

#include "drivers/protocols/yokogawa/recorder_commands.h"

namespace nx::yokogawa {
namespace {

TEST(RecorderCommandsTest, CommandsAsSent) {
  // Channel numbers are padded to two digits, and longer ones go out whole.
  EXPECT_EQ(MeasuredDataCommand(1, 12), "FD1,01,12\r\n");
  EXPECT_EQ(MeasuredDataCommand(561, 600), "FD1,561,600\r\n");
  EXPECT_EQ(ChannelInfoCommand(42), "FE1,01,42\r\n");
  EXPECT_EQ(ChannelInfoCommand(160), "FE1,01,160\r\n");
  EXPECT_EQ(CommDataCommand(5), "CM C05?\r\n");
  EXPECT_EQ(QueryCommand("SA?"), "SA?\r\n");
  // The setpoint goes out with its "UD0" in the same send, so two command lines leave together.
  EXPECT_EQ(AlarmSetpointWrite(1, 1, 125), "SA01,1,,,125\r\nUD0\r\n");
  EXPECT_EQ(CommDataWrite(5, 12.5), "CMC05,1.250000e+01\r\n");
  // Group 0 stands for every group and is written as ALL.
  EXPECT_EQ(MessageScreenWrite(3, 0), "MS3,ALL\r\n");
  EXPECT_EQ(MessageScreenWrite(3, 2), "MS3,GROUP,2\r\n");
  EXPECT_EQ(ExternalChannelWrite(101, -5), "CE101,-5\r\n");
  EXPECT_EQ(OperationModeWrite(1), "QB 1\r\n");
  EXPECT_EQ(PreScreenWrite(), "UD 0\r\n");
  EXPECT_EQ(*MessageWrite(3, "Batch A"), "SG3,Batch A\r\n");
  EXPECT_EQ(*BatchWrite(2, "Lot", 4), "BJ2,Lot,GROUP,4\r\n");
  // An empty text is accepted and sends the line end alone.
  EXPECT_EQ(*CommandTextWrite(""), "\r\n");
}

// The year is cut to two digits and the other parts are padded, so the length is fixed: 21 bytes
// for the "SD" line and 5 for "UD0".
TEST(RecorderCommandsTest, TheClockSetIsTwentySixBytesInOneSend) {
  const std::string set = ClockSetCommand({.year = 2026, .month = 12, .day = 29, .hour = 8, .minute = 5, .second = 9});
  EXPECT_EQ(set, "SD26/12/29,08:05:09\r\nUD0\r\n");
  EXPECT_EQ(set.size(), 26u);
}

// A carriage return or a line feed alone is enough for a refusal.
TEST(RecorderCommandsTest, TextsHoldingALineEndOrTooLongAreRefused) {
  EXPECT_FALSE(CommandTextWrite("AK\r\nRS").has_value());
  EXPECT_FALSE(CommandTextWrite("AK\n").has_value());
  EXPECT_FALSE(CommandTextWrite(std::string(1025, 'A')).has_value());
  // The longest text accepted is 1,024 characters.
  EXPECT_TRUE(CommandTextWrite(std::string(1024, 'A')).has_value());
  EXPECT_FALSE(MessageWrite(1, "a\rb").has_value());
  EXPECT_FALSE(BatchWrite(1, "a\nb", 1).has_value());
}

}  // namespace
}  // namespace nx::yokogawa
