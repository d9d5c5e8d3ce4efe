// The MW100 driver's addresses by its tables: the canonical text, data type, access, block kind
// and write command of each valid one, the code of each refused one, and where block members
// sit.
#include "drivers/yokogawa/yk_mw_eth/addresses.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/yokogawa/common/recorder/tests/narrow.h"
#include "drivers/yokogawa/yk_mw_eth/tables.h"
#include "drivers/yokogawa/yk_mw_eth/tag_fields.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

using recorder::test::Narrow;

constexpr int kDefault = DATATYPE_DEFAULT;
constexpr int kAny = kAccessDriverChooses;
constexpr int kRO = kAccessReadOnly, kRW = kAccessReadWrite;

struct Case {
  std::u16string_view text;
  int type;
  int access;
  int code;
  std::u16string_view canonical = u"";
  int typeOut = -1;
  int accessOut = 0;
  int blockKind = -1;
  int writeCommand = -1;
};

void ExpectCases(std::span<const Case> cases) {
  for (const Case& c : cases) {
    int type = c.type;
    int access = c.access;
    MwAddress a;
    const int code = CheckMwAddress(c.text, type, access, a);
    ASSERT_EQ(code, c.code) << Narrow(c.text);
    if (code != kAddressValid) continue;
    EXPECT_EQ(CanonicalMwText(a), c.canonical) << Narrow(c.text);
    EXPECT_EQ(type, c.typeOut) << Narrow(c.text);
    EXPECT_EQ(access, c.accessOut) << Narrow(c.text);
    EXPECT_EQ(a.blockKind, c.blockKind) << Narrow(c.text);
    EXPECT_EQ(a.writeCommand, c.writeCommand) << Narrow(c.text);
  }
}

TEST(MwAddresses, Channels) {
  const Case cases[] = {
      {u"CH061", kDefault, kAny, kAddressOutOfRange},
      {u"CH000", kDefault, kAny, kAddressOutOfRange},
      {u"CHA301", kDefault, kAny, kAddressOutOfRange},
      {u"CH1", kDefault, kAny, kAddressValid, u"CH001", DATATYPE_DOUBLE, kRO, kMeasuredBlock},
      {u"CHA300.PV", kDefault, kAny, kAddressValid, u"CHA300.PV", DATATYPE_DOUBLE, kRO, kMeasuredBlock},
      {u" ch 60 . pv ", DATATYPE_FLOAT, kAny, kAddressValid, u"CH060.PV", DATATYPE_FLOAT, kRO, kMeasuredBlock},
      {u"CH001.PV", kDefault, kRW, kAddressReadOnly},
      {u"CH001.PV", DATATYPE_SHORT, kAny, kAddressBadDataType},
      {u"CH.High", kDefault, kAny, kAddressValid, u"CH.High", DATATYPE_SHORT, kRO, kLimits},
      {u"CH001.High", kDefault, kAny, kAddressValid, u"CH001.High", DATATYPE_SHORT, kRO, kLimits},
      {u"cha.low", DATATYPE_WORD, kAny, kAddressValid, u"CHA.Low", DATATYPE_WORD, kRO, kLimits},
      {u"CH.PV", kDefault, kAny, kAddressSyntaxError},
      {u"CH001.Nothing", kDefault, kAny, kAddressSyntaxError},
      // The alarm summary and the four alarms; set points; alarm types.
      {u"CH001.alarm", kDefault, kAny, kAddressValid, u"CH001.alarm", DATATYPE_SHORT, kRO, kMeasuredBlock},
      {u"ch1.Alarm2", kDefault, kAny, kAddressValid, u"CH001.alarm2", DATATYPE_SHORT, kRO, kMeasuredBlock},
      {u"CH001.alarm4", kDefault, kAny, kAddressValid, u"CH001.alarm4", DATATYPE_SHORT, kRO, kMeasuredBlock},
      {u"CH001.alarm1", DATATYPE_WORD, kAny, kAddressValid, u"CH001.alarm1", DATATYPE_WORD, kRO, kMeasuredBlock},
      {u"CH001.alarm5", kDefault, kAny, kAddressSyntaxError},
      {u"CH001.alarm0", kDefault, kAny, kAddressSyntaxError},
      {u"CH001.ASP", kDefault, kAny, kAddressSyntaxError},
      {u"CH002.ASP3", kDefault, kAny, kAddressValid, u"CH002.ASP3", DATATYPE_DOUBLE, kRW, kAlarmSettings, 0},
      {u"CHA010.ASP1", DATATYPE_FLOAT, kAny, kAddressValid, u"CHA010.ASP1", DATATYPE_FLOAT, kRW, kAlarmSettings, 0},
      {u"CH001.AlarmType2", kDefault, kAny, kAddressSyntaxError},
      {u"CH001.AlarmType2.Other", kDefault, kAny, kAddressSyntaxError},
      {u"CH001.AlarmType5.Num", kDefault, kAny, kAddressSyntaxError},
      {u"CH001.AlarmType2.Num", kDefault, kAny, kAddressValid, u"CH001.AlarmType2.Num", DATATYPE_SHORT, kRO,
       kAlarmSettings},
      {u"cha5.alarmtype1.string", kDefault, kAny, kAddressValid, u"CHA005.AlarmType1.String", DATATYPE_STRING, kRO,
       kAlarmSettings},
      {u"CH001.PV.Num", kDefault, kAny, kAddressValid, u"CH001.PV", DATATYPE_DOUBLE, kRO, kMeasuredBlock},
      {u"CH001.PV2", kDefault, kAny, kAddressSyntaxError},
      // The channel's configuration.
      {u"CH005.scale_Hi", kDefault, kAny, kAddressValid, u"CH005.scale_Hi", DATATYPE_DOUBLE, kRO, kScales},
      {u"CHA005.scale_Lo", kDefault, kAny, kAddressValid, u"CHA005.scale_Lo", DATATYPE_DOUBLE, kRO, kScales},
      {u"CH005.unit", kDefault, kAny, kAddressValid, u"CH005.unit", DATATYPE_STRING, kRO, kUnitRead},
      {u"CH005.tag", kDefault, kAny, kAddressValid, u"CH005.tag", DATATYPE_STRING, kRO, kTagRead},
      {u"CH005.status", kDefault, kAny, kAddressValid, u"CH005.status", DATATYPE_STRING, kRO, kStatusRead},
      {u"CH005.Precision", DATATYPE_BYTE, kAny, kAddressValid, u"CH005.Precision", DATATYPE_BYTE, kRO, kPrecisionRead},
      // The modules' channels, measuring channels only.
      {u"CH021.DO", kDefault, kAny, kAddressValid, u"CH021.DO", DATATYPE_BOOLEAN, kRW, kOutputStates, 11},
      {u"CH031.DI", kDefault, kAny, kAddressValid, u"CH031.DI", DATATYPE_BOOLEAN, kRO, kMeasuredBlock},
      {u"CH011.AOVolt", kDefault, kAny, kAddressValid, u"CH011.AOVolt", DATATYPE_FLOAT, kRW, kOutputBlock, 10},
      {u"CH011.AOmA", kDefault, kAny, kAddressValid, u"CH011.AOmA", DATATYPE_FLOAT, kRW, kOutputBlock, 10},
      {u"CH011.PWM", DATATYPE_DOUBLE, kAny, kAddressBadDataType},
      {u"CHA001.DO", kDefault, kAny, kAddressSyntaxError},
      {u"CHA001.PWM", kDefault, kAny, kAddressSyntaxError},
  };
  ExpectCases(cases);
}

TEST(MwAddresses, TheUnitsItems) {
  const Case cases[] = {
      {u"MathControl", kDefault, kAny, kAddressValid, u"MathControl", DATATYPE_SHORT, kRW, kWriteOnly, 2},
      {u"MathControl", DATATYPE_WORD, kAny, kAddressBadDataType},
      {u"OperationCtrl", kDefault, kAny, kAddressValid, u"OperationCtrl", DATATYPE_SHORT, kRW, kWriteOnly, 3},
      {u"alarmreset", kDefault, kAny, kAddressValid, u"AlarmReset", DATATYPE_BOOLEAN, kRW, kWriteOnly, 5},
      {u"ClearError", kDefault, kAny, kAddressValid, u"ClearError", DATATYPE_BOOLEAN, kRW, kWriteOnly, 6},
      {u"RESET", kDefault, kAny, kAddressValid, u"RESET", DATATYPE_BOOLEAN, kRW, kWriteOnly, 8},
      {u"SetTime", kDefault, kAny, kAddressValid, u"SetTime", DATATYPE_BOOLEAN, kRW, kWriteOnly, 9},
      {u"Command", kDefault, kAny, kAddressValid, u"Command", DATATYPE_STRING, kRW, kCommandReply, 7},
      {u"CD001", kDefault, kAny, kAddressValid, u"CD001", DATATYPE_FLOAT, kRW, kCommData, 1},
      {u"CD1", kDefault, kAny, kAddressValid, u"CD001", DATATYPE_FLOAT, kRW, kCommData, 1},
      {u"CD300", kDefault, kAny, kAddressValid, u"CD300", DATATYPE_FLOAT, kRW, kCommData, 1},
      {u"CD001", DATATYPE_DOUBLE, kAny, kAddressBadDataType},
      {u"CD", kDefault, kAny, kAddressOutOfRange},
      {u"CD301", kDefault, kAny, kAddressOutOfRange},
      {u"CD001.PV", kDefault, kAny, kAddressSyntaxError},
      {u"Date", kDefault, kAny, kAddressValid, u"Date", DATATYPE_STRING, kRO, kDateTime},
      {u"Time", kDefault, kRW, kAddressReadOnly},
      {u"Model", kDefault, kAny, kAddressValid, u"Model", DATATYPE_STRING, kRO, kModelRead},
      {u"HostName", kDefault, kAny, kAddressValid, u"HostName", DATATYPE_STRING, kRO, kHostNameRead},
      {u"IP", kDefault, kAny, kAddressValid, u"IP", DATATYPE_STRING, kRO, kAddressRead},
      {u"SerialNumber", kDefault, kAny, kAddressValid, u"SerialNumber", DATATYPE_STRING, kRO, kSerialRead},
      {u"Model1", kDefault, kAny, kAddressSyntaxError},
      {u"Model.PV", kDefault, kAny, kAddressSyntaxError},
      {u"Admin", kDefault, kAny, kAddressSyntaxError},
      {u"Opmode_normal", kDefault, kAny, kAddressSyntaxError},
      {u"", kDefault, kAny, kAddressSyntaxError},
  };
  ExpectCases(cases);
}

struct Place {
  std::u16string_view text;
  DWORD key;
  int offset;
  int size;
  DWORD mask;
  int alarmByte;
};

TEST(MwAddresses, WhereBlockMembersSit) {
  constexpr int kDevice = 3;
  constexpr auto Key = [](int kind) { return static_cast<DWORD>((kDevice * 16 + kind) * 1024); };
  const Place places[] = {
      {u"CH001", Key(kMeasuredBlock), 0, 12, 0xFFFFFFFF, 0},
      {u"CH060.DI", Key(kMeasuredBlock), 59 * 12, 12, 0xFFFFFFFF, 0},
      {u"CHA001", Key(kMeasuredBlock), 100 * 12, 12, 0xFFFFFFFF, 0},
      {u"CHA300.alarm", Key(kMeasuredBlock), 399 * 12, 12, 0xFFFFFFFF, 0},
      {u"CH002.alarm1", Key(kMeasuredBlock), 12, 12, 0x0F, 0},
      {u"CH002.alarm2", Key(kMeasuredBlock), 12, 12, 0xF0, 0},
      {u"CH002.alarm3", Key(kMeasuredBlock), 12, 12, 0x0F, 1},
      {u"CH002.alarm4", Key(kMeasuredBlock), 12, 12, 0xF0, 1},
      {u"CH011.AOVolt", Key(kOutputBlock), 10 * 6, 6, 0xFFFFFFFF, 0},
      {u"CH021.DO", Key(kOutputStates), 0, 3, 0xFFFFFFFF, 0},
  };
  for (const Place& p : places) {
    int type = kDefault;
    int access = kAccessReadOnly;
    MwAddress a;
    ASSERT_EQ(CheckMwAddress(p.text, type, access, a), kAddressValid) << Narrow(p.text);
    CScanTag record;
    PlaceMwTag(record, a, kDevice);
    EXPECT_EQ(record.blockKey1, p.key) << Narrow(p.text);
    EXPECT_EQ(record.offset, p.offset) << Narrow(p.text);
    EXPECT_EQ(record.dataSize, p.size) << Narrow(p.text);
    EXPECT_TRUE(record.flags.blockable) << Narrow(p.text);
    EXPECT_EQ(record.bitMask, p.mask) << Narrow(p.text);
    EXPECT_EQ(MwFieldsOf(record).alarmByte, p.alarmByte) << Narrow(p.text);
  }
  // Items without a block are answered on their own, with their kind's data length.
  const std::pair<std::u16string_view, int> own[] = {
      {u"CH001.ASP1", 34}, {u"CD001", 4},     {u"CH001.tag", 16}, {u"CH001.scale_Hi", 8}, {u"CH.High", 2},
      {u"Model", 16},      {u"HostName", 65}, {u"Command", 2048}, {u"CH001.Precision", 2}};
  for (const auto& [text, size] : own) {
    int type = kDefault;
    int access = kAccessReadOnly;
    MwAddress a;
    ASSERT_EQ(CheckMwAddress(text, type, access, a), kAddressValid) << Narrow(text);
    CScanTag record;
    PlaceMwTag(record, a, kDevice);
    EXPECT_FALSE(record.flags.blockable) << Narrow(text);
    EXPECT_EQ(record.dataSize, size) << Narrow(text);
  }
}

TEST(MwModules, TheModuleTableIsMatchedExactly) {
  EXPECT_EQ(FindModule("MX110-UNV-M10"), 1);
  EXPECT_EQ(FindModule("MX120-PWM-M08"), 12);
  EXPECT_EQ(kModules[10].kind, ModuleKind::DigitalOutput);
  EXPECT_EQ(FindModule("mx110-unv-m10"), std::nullopt);
  EXPECT_EQ(FindModule("MX110-UNV-M1"), std::nullopt);
}

}  // namespace
}  // namespace nx::yokogawa::yk_mw_eth
