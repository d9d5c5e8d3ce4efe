// The CX writes' bytes by the address and the value: loop set points with the loop's current SP
// number or the address's PID number, digital outputs, ramp rates on and off, the commands the
// recorder protocol shares, values rounded to the item's decimals, and the writes that cannot
// be made.
#include "drivers/yokogawa/yk_cx_eth/writes.h"

#include <gtest/gtest.h>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/yokogawa/common/recorder/tests/narrow.h"
#include "drivers/yokogawa/yk_cx_eth/addresses.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

constexpr int CX2220 = 5;

// Resolves an address as the driver does, so writeCommand and the numbers in the fields come from
// the address tables and not from the test.
CxTagFields FieldsOf(std::u16string_view text) {
  int type = DATATYPE_DEFAULT;
  int access = kAccessDriverChooses;
  CxAddress address;
  EXPECT_EQ(CheckCxAddress(CX2220, text, type, access, address), kAddressValid) << recorder::test::Narrow(text);
  CScanTag record;
  PlaceCxTag(record, address, 0);
  return CxFieldsOf(record);
}

TEST(CxWrites, TheCommandsOfEachItem) {
  DeviceData data;
  // Loop 2 gets a current SP number but loop 1 does not, which the refused write to LP01.SP below
  // relies on. The decimals differ between items, so scaling by the wrong item would change the
  // bytes.
  data.loops[2].items[kSp].decimals = 2;
  data.loops[2].spNumber = 3;
  data.loops[1].pidNumber = 2;
  data.loops[1].items[kPv].decimals = 1;
  data.channels[1].decimals = 1;
  // A fixed clock makes the SetTime bytes predictable.
  const ClockTime now{2009, 12, 31, 23, 59, 58};
  struct Case {
    std::u16string_view address;
    double value;
    std::string_view bytes;
  };
  // 500.0 with two decimals becomes 50000, sent under the current SP number 3. 0.29 times 100
  // falls just below 29 in binary, so cutting instead of rounding would send 28. The rate 0.5 is
  // five tenths, padded to two places as " 5".
  const Case cases[] = {
      {u"LP02.SP", 500.0, "GO2,3,50000\r\n\r\n"},
      {u"LP02.SP.7", 0.29, "GO2,7,29\r\n\r\n"},
      {u"DO003", 1, "DP DO003,1\r\n"},
      {u"RO012", 0, "DP RO012,0\r\n"},
      {u"SW036", 1, "DP SW036,1\r\n"},
      {u"LP01.RUR", 0, "HH1,OFF\r\n\r\n"},
      {u"LP01.RUR", 1.5, "HH1,ON,15\r\n\r\n"},
      {u"LP02.RDR", 0.5, "HL2,ON, 5\r\n\r\n"},
      {u"LP01.PID.P", 12.3, "HP1,2,123\r\n\r\n"},
      {u"LP01.PID.I.8", 40, "HI1,8,40\r\n\r\n"},
      {u"LP01.ASP2", 2.5, "AV1,0,2,25\r\nUD0\r\n"},
      {u"LP01.ASP2.4", 2.5, "AV1,4,2,25\r\nUD0\r\n"},
      {u"LP01.OUT", 42.1, "HJ 421,1\r\n"},
      {u"LP01.Mode", 2, "CA2,1\r\n\r\n"},
      {u"LP01.RUN", 1, "OC1,1\r\n\r\n"},
      {u"LP01.SP.Num", 4, "SN4,1\r\n\r\n"},
      {u"CH01.ASP1", 12.5, "SA01,1,,,125\r\nUD0\r\n"},
      {u"MathControl", 1, "TL1\r\n"},
      {u"AlarmReset", 1, "AK\r\n"},
      {u"PreScreen", 1, "UD 0\r\n"},
      {u"SetTime", 1, "SD09/12/31,23:59:58\r\nUD0\r\n"},
  };
  for (const Case& c : cases) {
    const auto bytes = CxWriteCommand(FieldsOf(c.address), {.number = c.value, .text = {}}, data, now);
    // Stops before the dereference below when no command was made, and names the address.
    ASSERT_TRUE(bytes) << recorder::test::Narrow(c.address);
    EXPECT_EQ(*bytes, c.bytes) << recorder::test::Narrow(c.address);
  }
  EXPECT_EQ(CxWriteCommand(FieldsOf(u"Command"), {.text = "MS?"}, data, now), "MS?\r\n");
  EXPECT_EQ(CxWriteCommand(FieldsOf(u"Command"), {.text = "AK\r\nBO0"}, data, now), std::nullopt) << "a line end";
  EXPECT_EQ(CxWriteCommand(FieldsOf(u"LP01.SP"), {.number = 1, .text = {}}, data, now), std::nullopt)
      << "the loop's SP number is not known";
  // 1e12 with two decimals is 1e14, far above the 32-bit limit of 2147483647.
  EXPECT_EQ(CxWriteCommand(FieldsOf(u"LP02.SP"), {.number = 1e12, .text = {}}, data, now), std::nullopt)
      << "beyond the command";
  // Zero turns the ramp off, but a negative rate has no command.
  EXPECT_EQ(CxWriteCommand(FieldsOf(u"LP01.RUR"), {.number = -1, .text = {}}, data, now), std::nullopt);
}

}  // namespace
}  // namespace nx::yokogawa::yk_cx_eth
