// E5 controller frames byte by byte, and the four-character values both ways: the one-decimal
// and integer forms, their negative leading letters, and values no form holds.
#include "drivers/protocols/omron/e5_frames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nx::omron {
namespace {

TEST(E5FramesTest, FramesCarryTheUnitTheCommandAndTheFcs) {
  EXPECT_EQ(E5SetupFrame(1), "@01MA014C*\r");
  EXPECT_EQ(E5SettingsFrame(1), "@01RU0147*\r");
  EXPECT_EQ(E5ReadFrame(1, e5::kAlarm2), "@01R%0234*\r");
  EXPECT_EQ(E5ReadFrame(1, e5::kSetValue), "@01RS0141*\r");
  EXPECT_EQ(E5ReadFrame(1, e5::kInitialStatus), "");
  EXPECT_EQ(E5WriteFrame(1, e5::kSetValue, "0125"), "@01WS01012542*\r");
  EXPECT_EQ(E5WriteFrame(1, e5::kAutoTune, "", true), "@01AS0152*\r");
  EXPECT_EQ(E5WriteFrame(1, e5::kOutputModeShift, "", false), "@01OS015C*\r");
  EXPECT_EQ(E5WriteFrame(1, e5::kProcessValue, "0000"), "");
  EXPECT_EQ(E5ReadCharacters('X'), 8u);
  EXPECT_EQ(E5ReadCharacters('U'), 5u);
  EXPECT_EQ(E5ReadCharacters('S'), 4u);
}

TEST(E5FramesTest, ValuesEncodeInTheirFormOrNotAtAll) {
  struct Case {
    double value;
    bool oneDecimal;
    std::optional<std::string> encoded;
  };
  const Case cases[] = {
      {12.5, true, "0125"},    {-150.0, true, "A500"},   {-12.5, true, "F125"},   {999.9, true, "9999"},
      {-199.9, true, "A999"},  {1000.0, true, {}},       {-200.0, true, {}},      {150.0, false, "0150"},
      {-150.0, false, "F150"}, {-1500.0, false, "A500"}, {9999.0, false, "9999"}, {10000.0, false, {}},
      {-2000.0, false, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeE5Real(c.value, c.oneDecimal), c.encoded) << c.value;
  EXPECT_EQ(EncodeE5Integer(42), "0042");
  EXPECT_EQ(EncodeE5Integer(-1), std::nullopt);
  EXPECT_EQ(EncodeE5Integer(10000), std::nullopt);
}

TEST(E5FramesTest, ValuesDecodeWithTheirLeadingLetters) {
  EXPECT_EQ(DecodeE5Number("0125"), 125);
  EXPECT_EQ(DecodeE5Number("A500"), -1500);
  EXPECT_EQ(DecodeE5Number("F125"), -125);
  EXPECT_EQ(DecodeE5Number("12 4"), std::nullopt);
  EXPECT_EQ(DecodeE5Number("123"), std::nullopt);
}

}  // namespace
}  // namespace nx::omron
