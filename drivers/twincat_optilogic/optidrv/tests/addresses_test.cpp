#include "drivers/twincat_optilogic/optidrv/addresses.h"

#include <gtest/gtest.h>

#include "drivers/twincat_optilogic/optidrv/device_id.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/utf.h"

namespace nx::optilogic {
namespace {

struct Case {
  const char* text;
  int type;
  int access;
  int code;
  const char* normal = "";
};

TEST(OptiAddressesTest, CheckTable) {
  const Case cases[] = {
      {"s1:di5", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, "S1:DI05"},
      {"S1:DI5", DATATYPE_BYTE, kAccessDriverChooses, kAddressOutOfRange},
      {"S1:DI3", DATATYPE_BYTE, kAccessDriverChooses, kAddressValid, "S1:DI03"},
      {"S1:DI 3", DATATYPE_WORD, kAccessDriverChooses, kAddressOutOfRange},
      {"S1:DI32", DATATYPE_BOOLEAN, kAccessDriverChooses, kAddressOutOfRange},
      {"S1:DI05", DATATYPE_BOOLEAN, kAccessReadWrite, kAddressReadOnly},
      {"S1:DO05", DATATYPE_BOOLEAN, kAccessReadWrite, kAddressValid, "S1:DO05"},
      {"S1:DO05", DATATYPE_CHAR, kAccessDriverChooses, kAddressOutOfRange},
      {"S1:DO05", DATATYPE_FLOAT, kAccessDriverChooses, kAddressOutOfRange},
      {"S1:FS.TYPE", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, "S1:FS.TYPE"},
      {"S1:FS.TYPE1", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {"S1:FS1.TYPE", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressNotSupportedByModel},
      {"B:SI0.DATA", DATATYPE_STRING, kAccessDriverChooses, kAddressValid, "B:SI00.DATA"},
      {"B:SI0.DATA", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressBadDataType},
      {"B:SI0.DATA [48]", DATATYPE_BYTE, kAccessDriverChooses, kAddressValid, "B:SI00.DATA [1][48]"},
      {"B:SI0.DATA [49]", DATATYPE_BYTE, kAccessDriverChooses, kAddressBadArraySize},
      {"B:SI0.DATA [2][10]", DATATYPE_WORD, kAccessDriverChooses, kAddressBadDataType},
      {"S3:SI1.DATA[10]", DATATYPE_CHAR, kAccessDriverChooses, kAddressValid, "S3:SI01.DATA [1][10]"},
      {"S3:SI3.DATA[10]", DATATYPE_CHAR, kAccessDriverChooses, kAddressOutOfRange},
      {"P:KDATA.2", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, "P:KDATA.02"},
      {"P:KDATA.3", DATATYPE_DWORD, kAccessDriverChooses, kAddressBadDataType},
      {"P:KDATA", DATATYPE_WORD, kAccessDriverChooses, kAddressBadDataType},
      {"P:LEDSEP", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, "P:LEDSEP"},
      {"P:LEDSEP1", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressNotSupportedByModel},
      {"P:LINE1 [20]", DATATYPE_CHAR, kAccessDriverChooses, kAddressNoArrays},
      {"P:LINE1", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, "P:LINE01"},
      {"S1:DI00 [4]", DATATYPE_BYTE, kAccessDriverChooses, kAddressNoArrays},
      {"S8:DI00", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {"S:DI00", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, "S:DI00"},
      {"S1:XY00", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressNotSupportedByModel},
      {":DI00", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {"S1DI00", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {"S1:DI00.", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {"S1:DI00[3", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {"S1:ABCDEFGHIJKLMNOPQ", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {"S1234567:DI00", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {"S1:DI1234567", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {"S1:DI00 [1234567]", DATATYPE_BYTE, kAccessDriverChooses, kAddressSyntaxError},
      {"B:SI0.DATA [999999][999999]", DATATYPE_BYTE, kAccessDriverChooses, kAddressBadArraySize},
      {"S1:CCFG2.DBNC", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, "S1:CCFG02.DBNC"},
      {"S1:C2.FREQDATA", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {"S1:AO16.RANGE", DATATYPE_DWORD, kAccessReadWrite, kAddressValid, "S1:AO16.RANGE"},
  };
  for (const Case& c : cases) {
    int type = c.type;
    int access = c.access;
    OptiAddress parsed;
    EXPECT_EQ(CheckOptiAddress(text::Utf8ToUtf16(c.text), type, access, parsed), c.code) << c.text;
    if (c.code == kAddressValid) {
      EXPECT_EQ(text::Utf16ToUtf8(OptiNormalForm(parsed)), c.normal) << c.text;
    }
  }
}

TEST(OptiAddressesTest, PackedPointSplitsIntoByteAndMask) {
  int type = DATATYPE_BOOLEAN;
  int access = kAccessDriverChooses;
  OptiAddress parsed;
  ASSERT_EQ(CheckOptiAddress(u"S1:DI05", type, access, parsed), kAddressValid);
  EXPECT_EQ(parsed.index, 0);
  EXPECT_EQ(parsed.bitMask, 0x20);
  ASSERT_EQ(CheckOptiAddress(u"S2:DI17", type, access, parsed), kAddressValid);
  EXPECT_EQ(parsed.index, 2);
  EXPECT_EQ(parsed.bitMask, 0x02);
  EXPECT_EQ(access, kAccessReadOnly);
}

TEST(OptiDeviceIdTest, Table) {
  const struct {
    const char16_t* text;
    const char* normal;  // null: refused
  } cases[] = {
      {u"192.168.1.10:5", "192.168.1.10:5"},
      {u" 192. 168. 1. 10: 5 ", "192.168.1.10:5"},
      {u"10.0.0.1:99", "10.0.0.1:99"},
      {u"192.168.1.10", nullptr},
      {u"0.0.0.0:1", nullptr},
      {u"255.255.255.255:99", nullptr},
      {u"192.168.1.300:1", nullptr},
      {u"192.168.1.1:100", nullptr},
      {u"192.168.1.1:5x", nullptr},
      {u"192.168.1:5", nullptr},
  };
  for (const auto& c : cases) {
    const auto id = ParseOptiDeviceId(c.text);
    ASSERT_EQ(id.has_value(), c.normal != nullptr) << text::Utf16ToUtf8(c.text);
    if (id) {
      EXPECT_EQ(text::Utf16ToUtf8(FormatOptiDeviceId(*id)), c.normal);
    }
  }
  EXPECT_EQ(ParseOptiDeviceId(u"192.168.1.10:5")->address, 0xC0A8010Au);
}

}  // namespace
}  // namespace nx::optilogic
