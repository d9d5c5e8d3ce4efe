// A device's set-up and status from its "RU" and "RX" answers: the settings bits and digits,
// the decimal point by model and input type, the status bits, and answers that are no digits.
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/device_state.h"

#include <gtest/gtest.h>

#include "drivers/omron_toyopuc_toshiba/om_e5_ser/catalogue.h"

namespace nx::omron::e5ser {
namespace {

TEST(E5DeviceStateTest, SettingsGiveTheBitsDigitsAndDecimalPoint) {
  E5DeviceState state;
  state.setup = kMaAnswered;
  // c1 = D (bits 0, 2, 3), c2 = 5 (bits 0, 2), alarm modes 2 and 3, input type 1.
  ASSERT_TRUE(state.DecodeSettings("D5231", E5ModelIndex(u"E5CN_TC")));
  EXPECT_EQ(state.initialStatus, 0xD5);
  EXPECT_EQ(state.setup, kMaAnswered | kRuAnswered | kDecimalPoint | 1u << 5 | 1u << 6 | 1u << 7 | 1u << 2 | 1u << 4);
  EXPECT_EQ(state.alarm1Mode, 2);
  EXPECT_EQ(state.alarm2Mode, 3);
  EXPECT_EQ(state.inputType, 1);
  struct Case {
    const char16_t* model;
    char inputType;
    bool point;
  };
  const Case cases[] = {{u"E5CN_TC", '2', false}, {u"E5GN_PT", '4', true}, {u"E5GN_PT", '5', false},
                        {u"E5AJ_A", '9', true},   {u"E5EJ_A", '2', false}, {u"E5AX-DAA", '7', true},
                        {u"E5AF_AH", '5', false}};
  for (const Case& c : cases) {
    const char data[] = {'0', '0', '0', '0', c.inputType};
    ASSERT_TRUE(state.DecodeSettings({data, 5}, E5ModelIndex(c.model)));
    EXPECT_EQ((state.setup & kDecimalPoint) != 0, c.point) << c.inputType;
  }
  EXPECT_FALSE(state.DecodeSettings("G0000", 0));
  EXPECT_FALSE(state.DecodeSettings("0000A", 0));
  state.ClearSetup();
  EXPECT_FALSE(state.ready);
  EXPECT_EQ(state.setup & (kMaAnswered | kRuAnswered), 0u);
}

TEST(E5DeviceStateTest, StatusBitsComeFromTheFourStatusDigitsAndKeepTheDriversOwn) {
  E5DeviceState state;
  state.status = kRangeLogged;
  // s1 = 9 (bits 1, 0), s2 = 0, s3 = 4 (bit 7), s4 = 2 (bit 11).
  ASSERT_TRUE(state.DecodeStatus("01009042"));
  EXPECT_EQ(state.status, kRangeLogged | 1u << 1 | 1u << 0 | kRamError | kUnderflow);
  ASSERT_TRUE(state.DecodeStatus("01000F00"));
  EXPECT_EQ(state.status, kRangeLogged | 1u << 2 | 1u << 3 | 1u << 4 | 1u << 5);
  EXPECT_FALSE(state.DecodeStatus("0100Z000"));
  EXPECT_TRUE(state.OneDecimal(false));
  EXPECT_FALSE(state.OneDecimal(true));
}

}  // namespace
}  // namespace nx::omron::e5ser
