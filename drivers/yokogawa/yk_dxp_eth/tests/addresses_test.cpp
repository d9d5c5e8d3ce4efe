// The DXP driver's addresses by its tables and two models: the canonical text, data type,
// access, block kind, write command and place of each valid one, the code of each refused one,
// and the alarm setpoint block of 34-byte records.
#include <gtest/gtest.h>

#include "drivers/yokogawa/common/recorder/tests/address_cases.h"
#include "drivers/yokogawa/yk_dxp_eth/tables.h"

namespace nx::yokogawa::yk_dxp_eth {
namespace {

using Case = recorder::test::AddressCase;
using recorder::test::Narrow;

// Positions in kModels, so they must follow the order of its rows.
constexpr int DXP100 = 0, DXP200 = 1;
// Asks for no particular type, so the expected type is the table's own, such as double for "CH01"
// and float for "CD12".
constexpr int kDefault = recorder::test::kAnyType;
constexpr int kAny = recorder::test::kAnyAccess;

// Each case goes through the same check, with refused addresses giving just their code. The DXP100
// cases probe both edges of the gap in its channels: CH13 and CH30 are refused, CH31 and CH42
// accepted, CH43 refused again.
TEST(DxpAddresses, ChecksAndRewritesByTheModel) {
  // After the code come the canonical text, the type, 0 for read-only or 1 for writable, the block
  // kind, the write command (-1 for none) and the place in the record. Alarm levels share bytes in
  // pairs: levels 1 and 2 are the low and high half of byte 2 (0x0F, 0xF0), and level 3 is the low
  // half of byte 3. Setpoints lie 8 bytes apart from byte 2, so ASP4 is at 2 + 3 * 8 = 26.
  const Case cases[] = {
      {DXP100, u"CH13", kDefault, kAny, kAddressOutOfRange},
      {DXP200, u"CH13", kDefault, kAny, kAddressValid, u"CH13", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DXP100, u"CH31", kDefault, kAny, kAddressValid, u"CH31", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DXP100, u"CH42", kDefault, kAny, kAddressValid, u"CH42", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DXP100, u"CH43", kDefault, kAny, kAddressOutOfRange},
      {DXP200, u"CH43", kDefault, kAny, kAddressValid, u"CH43", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DXP100, u"CH30", kDefault, kAny, kAddressOutOfRange},
      {DXP200, u"CH60", kDefault, kAny, kAddressValid, u"CH60", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DXP200, u"CH561", kDefault, kAny, kAddressOutOfRange},
      {DXP100, u"CD12", kDefault, kAny, kAddressValid, u"CD12", DATATYPE_FLOAT, 1, 7, 1},
      {DXP100, u"CD13", kDefault, kAny, kAddressOutOfRange},
      {DXP200, u"CD30", kDefault, kAny, kAddressValid, u"CD30", DATATYPE_FLOAT, 1, 7, 1},
      {DXP100, u"ch01.pv", kDefault, kAny, kAddressValid, u"CH01.PV", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DXP100, u"CH1", kDefault, kAny, kAddressValid, u"CH01", DATATYPE_DOUBLE, 0, 1, -1, 4},
      {DXP100, u"CH01.alarm", kDefault, kAny, kAddressValid, u"CH01.alarm", DATATYPE_SHORT, 0, 1, -1, 2},
      {DXP100, u"CH01.alarm5", kDefault, kAny, kAddressSyntaxError},
      {DXP100, u"CH01.ASP", kDefault, kAny, kAddressSyntaxError},
      {DXP100, u"CH01.alarm3", kDefault, kAny, kAddressValid, u"CH01.alarm3", DATATYPE_SHORT, 0, 1, -1, 3, 0x0F},
      {DXP100, u"CH01.alarm2", kDefault, kAny, kAddressValid, u"CH01.alarm2", DATATYPE_SHORT, 0, 1, -1, 2, 0xF0},
      {DXP100, u"CH01.alarm1", DATATYPE_BYTE, kAny, kAddressValid, u"CH01.alarm1", DATATYPE_BYTE, 0, 1, -1, 2, 0x0F},
      {DXP100, u"CH01.alarm1", DATATYPE_WORD, kAny, kAddressValid, u"CH01.alarm1", DATATYPE_WORD, 0, 1, -1, 2, 0x0F},
      {DXP100, u"CHA01.High", kDefault, kAny, kAddressOutOfRange},
      {DXP100, u"CHA.PV", kDefault, kAny, kAddressSyntaxError},
      {DXP100, u"CH.High", kDefault, kAny, kAddressValid, u"CH.High", DATATYPE_SHORT, 0, 13, -1, 10},
      {DXP100, u"cha.low", kDefault, kAny, kAddressValid, u"CHA.Low", DATATYPE_SHORT, 0, 13, -1, 11},
      {DXP100, u"Model.PV", kDefault, kAny, kAddressSyntaxError},
      {DXP100, u"Date01", kDefault, kAny, kAddressSyntaxError},
      {DXP100, u"CH01", DATATYPE_FLOAT, kAny, kAddressValid, u"CH01", DATATYPE_FLOAT, 0, 1, -1, 4},
      {DXP100, u"CH01", DATATYPE_LONG, kAny, kAddressBadDataType},
      {DXP100, u"CH01", kDefault, kAccessReadWrite, kAddressReadOnly},
      {DXP100, u"CH01.ASP1", kDefault, kAny, kAddressValid, u"CH01.ASP1", DATATYPE_DOUBLE, 1, 2, 0, 2, 1},
      {DXP100, u"CH31.ASP4", kDefault, kAny, kAddressValid, u"CH31.ASP4", DATATYPE_DOUBLE, 1, 2, 0, 26, 4},
      {DXP100, u"CH01.scale_Lo", kDefault, kAny, kAddressValid, u"CH01.scale_Lo", DATATYPE_DOUBLE, 0, 17, -1, 6},
      {DXP100, u"CH01.tag", kDefault, kAny, kAddressValid, u"CH01.tag", DATATYPE_STRING, 0, 14},
      {DXP100, u"CH01.AlarmType1.Num", kDefault, kAny, kAddressSyntaxError},
      {DXP100, u"Admin", kDefault, kAny, kAddressValid, u"Admin", DATATYPE_BOOLEAN, 0, 8},
      {DXP100, u"SetTime", kDefault, kAny, kAddressValid, u"SetTime", DATATYPE_BOOLEAN, 1, 16, 7},
      {DXP100, u"IP", kDefault, kAny, kAddressValid, u"IP", DATATYPE_STRING, 0, 21},
      {DXP100, u"Opmode_normal", kDefault, kAny, kAddressSyntaxError},
      {DXP100, u"CHE.High", kDefault, kAny, kAddressSyntaxError},
      {DXP100, u"SG1", kDefault, kAny, kAddressSyntaxError},
  };
  recorder::test::ExpectAddressCases(kTables, kModels, cases);
}

// Setpoints are read in blocks of whole channel records, while a command's reply stands on its
// own.
TEST(DxpAddresses, SetpointRecordsAreThirtyFourBytes) {
  // The 5 given here comes back as the first part of the block key expected below.
  const CScanTag setpoint = recorder::test::PlacedTag(kTables, kModels, DXP200, u"CH03.ASP2", 5);
  EXPECT_TRUE(setpoint.flags.blockable);
  EXPECT_EQ(setpoint.blockKey1, recorder::test::ChannelBlockKey(5, 0, 4));
  // CH03 is the third channel, so its record starts at 2 * 34 = 68. The offset is that of the
  // record; the place of ASP2 inside it is not added.
  EXPECT_EQ(setpoint.offset, 2 * 34);
  // One record is 2 bytes and four setpoints of 8 bytes, 2 + 4 * 8 = 34, and the tag claims the
  // whole record whichever setpoint it names.
  EXPECT_EQ(setpoint.dataSize, 34);
  const CScanTag command = recorder::test::PlacedTag(kTables, kModels, DXP200, u"Command", 5);
  EXPECT_FALSE(command.flags.blockable);
  // "Command" has block kind 15, and entry 15 of the data lengths, counted from 0, is 1024.
  EXPECT_EQ(command.dataSize, 1024);
}

}  // namespace
}  // namespace nx::yokogawa::yk_dxp_eth
