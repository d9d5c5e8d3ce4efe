// The CX tags' values: block members from their records (a record of another number gives
// none), and the items answered from what the device said: the model by the family, the log-in
// level, the date by the date format, the first and last numbers of channels and loops, tags,
// units and precisions of loops by their PV, scales, communication data and write-only items.
#include "drivers/yokogawa/yk_cx_eth/values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/yokogawa/common/recorder/tests/narrow.h"
#include "drivers/yokogawa/yk_cx_eth/addresses.h"
#include "drivers/yokogawa/yk_cx_eth/replies.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

constexpr int CX2020 = 3, CX2220 = 5;

// Runs an address text through the driver's own check and placement, so the tests read the fields
// a real tag would have. The check is an EXPECT because gtest's ASSERT macros need a function
// returning void; a refused address is reported with its text and the helper still returns.
CxTagFields FieldsOf(int model, std::u16string_view text) {
  int type = DATATYPE_DEFAULT;
  int access = kAccessDriverChooses;
  CxAddress address;
  EXPECT_EQ(CheckCxAddress(model, text, type, access, address), kAddressValid) << recorder::test::Narrow(text);
  CScanTag record;
  PlaceCxTag(record, address, 0);
  return CxFieldsOf(record);
}

// "(none)" keeps a missing or numeric value apart from a text that is known but empty.
std::string TextOf(const CachedValue& value) {
  const auto* text = std::get_if<std::string>(&value.value);
  return text != nullptr ? *text : "(none)";
}
std::optional<double> NumberOf(const CachedValue& value) {
  const auto* number = std::get_if<double>(&value.value);
  return number != nullptr ? std::optional<double>(*number) : std::nullopt;
}

// Builds each record by hand or from a reply text, then reads it back through the offsets the
// address check gave.
TEST(CxValues, BlockMembersFromTheirRecords) {
  DeviceData data;
  std::vector<std::uint8_t> record(kMeasuredRecord);
  const std::int16_t number = 3;
  const double value = -12.34;
  std::memcpy(record.data(), &number, 2);
  // Bytes 2 to 5 hold one alarm byte per level. With 1 at byte 2 and 2 at byte 4 the little-endian
  // summary is 0x00020001, while alarm3 reads byte 4 alone and gives 2.
  record[2] = 1;
  record[4] = 2;
  std::memcpy(record.data() + 6, &value, 8);
  EXPECT_EQ(BlockValue(FieldsOf(CX2020, u"CH03"), record, data), -12.34);
  EXPECT_EQ(BlockValue(FieldsOf(CX2020, u"CH03.alarm"), record, data), 0x00020001);
  EXPECT_EQ(BlockValue(FieldsOf(CX2020, u"CH03.alarm3"), record, data), 2);
  EXPECT_EQ(BlockValue(FieldsOf(CX2020, u"CH04"), record, data), std::nullopt) << "another channel's record";

  // The whole block is passed for both loops, so only the offset of LP02 leads to the second
  // record. The reply counts in tenths: 15 reads as 1.5, and OFF reads as minus infinity.
  std::vector<std::uint8_t> ramps(6 * kRampRecord);
  ASSERT_TRUE(ReadRampRates("EA\r\nHH1,ON,15\r\nHH2,OFF\r\nEN\r\n", ramps));
  const CxTagFields rur1 = FieldsOf(CX2220, u"LP01.RUR");
  EXPECT_EQ(BlockValue(rur1, ramps, data), 1.5);
  EXPECT_EQ(BlockValue(FieldsOf(CX2220, u"LP02.RUR"), ramps, data), -kInfinity);

  // A PID parameter's record tells the PID numbers it carries: the current one's value only while
  // it is known.
  std::vector<std::uint8_t> pid(kPidRecord);
  // The reply names loop 1, PID number 4 and the value 30, so only an address ending in 4 finds a
  // value while the loop's current number is unset.
  ASSERT_TRUE(ReadPidParameters("EA\r\nHI1,4,30\r\nEN\r\n", LoopParameter::Integral, 1, 1, data, pid));
  EXPECT_EQ(BlockValue(FieldsOf(CX2220, u"LP01.PID.I.4"), pid, data), 30.0);
  EXPECT_EQ(BlockValue(FieldsOf(CX2220, u"LP01.PID.I.3"), pid, data), std::nullopt) << "not in the reply";
  EXPECT_EQ(BlockValue(FieldsOf(CX2220, u"LP01.PID.I"), pid, data), std::nullopt) << "current PID unknown";
  // FieldsOf takes no device data, so the offset of LP01.PID.I cannot depend on the current
  // number. The reply is therefore read again once that number is known, and the address without a
  // number then gives 30.
  data.loops[1].pidNumber = 4;
  ASSERT_TRUE(ReadPidParameters("EA\r\nHI1,4,30\r\nEN\r\n", LoopParameter::Integral, 1, 1, data, pid));
  EXPECT_EQ(BlockValue(FieldsOf(CX2220, u"LP01.PID.I"), pid, data), 30.0);

  // Digital points come from the device data, so the record may be empty. Bit 0 of element 1 is
  // DO101; DO102 is clear, which is a known 0 and not a missing value.
  data.digital.outputs[1] = 0x01;
  EXPECT_EQ(BlockValue(FieldsOf(CX2020, u"DO101"), {}, data), 1.0);
  EXPECT_EQ(BlockValue(FieldsOf(CX2020, u"DO102"), {}, data), 0.0);
}

TEST(CxValues, TheDevicesItemsFromWhatItSaid) {
  DeviceData data;
  LinkKept kept;
  kept.deviceId = "192.168.0.10";
  // Before any reply the model is simply unknown, whereas the date is also flagged out of service;
  // the two cases must stay distinct.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(CachedCxValue(FieldsOf(CX2020, u"Model"), data, kept).value));
  EXPECT_TRUE(CachedCxValue(FieldsOf(CX2020, u"Date"), data, kept).outOfService) << "no data yet";
  data.family = 1;
  // Level 0 is a known level, since only a negative one means unknown, so Admin must read 0 here
  // and not nothing.
  data.userLevel = 0;
  // The year is held as 9 and printed with two digits; with date format 2 the day comes first,
  // giving 31/12/09.
  kept.lastData = DataTime{9, 12, 31, 23, 59, 58};
  kept.dateFormat = 2;
  EXPECT_EQ(TextOf(CachedCxValue(FieldsOf(CX2020, u"Model"), data, kept)), "CX2000");
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2020, u"Admin"), data, kept)), 0.0);
  EXPECT_EQ(TextOf(CachedCxValue(FieldsOf(CX2020, u"Date"), data, kept)), "31/12/09");
  EXPECT_EQ(TextOf(CachedCxValue(FieldsOf(CX2020, u"Time"), data, kept)), "23:59:58");
  EXPECT_EQ(TextOf(CachedCxValue(FieldsOf(CX2020, u"IP"), data, kept)), "192.168.0.10");
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2020, u"AlarmReset"), data, kept)), 0.0);

  // The numbers in this reply decide the ranges: 001 and 005 bound the measuring channels, A31 is
  // the first math channel, and 101 and 104 make loops 1 and 2 known. The digit after the comma is
  // the number of decimals.
  ASSERT_TRUE(
      ReadChannelInfo("EA\r\nN 001mV    ,2\r\nN 005V     ,1\r\nN A31kg    ,0\r\nN 101degC  ,1\r\n"
                      "N 104%     ,0\r\nEN\r\n",
                      data));
  ASSERT_TRUE(ReadRanges("EA\r\nSR05,Skip\r\nEN\r\n", data));
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2220, u"CH.High"), data, kept)), 5.0);
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2220, u"CHA.Low"), data, kept)), 31.0);
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2220, u"LP.High"), data, kept)), 2.0);
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2220, u"LPE.High"), data, kept)), std::nullopt)
      << "no external loops reported";
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2220, u"CH05.scale_Hi"), data, kept)), kInfinity) << "Skip";
  EXPECT_EQ(TextOf(CachedCxValue(FieldsOf(CX2220, u"LP01.SP.unit"), data, kept)), "degC") << "the PV's";
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2220, u"LP02.OUT.Precision"), data, kept)), 0.0);
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2220, u"CH01.Precision"), data, kept)), 2.0);
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2220, u"CD01"), data, kept)), std::nullopt) << "no math option";
  // CD01 is kept under channel 31, that is 1 + 30. It needs both the math option and a reported
  // channel: A31 was in the reply, but 32 was not, so CD02 stays unknown even with the option on.
  data.mathOption = true;
  data.channels[31].commData = 2.5f;
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2220, u"CD01"), data, kept)), 2.5);
  EXPECT_EQ(NumberOf(CachedCxValue(FieldsOf(CX2220, u"CD02"), data, kept)), std::nullopt) << "channel 32 unknown";
  // The loop has a tag of its own beside those of its items; different texts show which one each
  // address reads.
  data.loops[1].tag = "HEATER";
  data.loops[1].items[kSp].tag = "HEAT SP";
  EXPECT_EQ(TextOf(CachedCxValue(FieldsOf(CX2220, u"LP01.tag"), data, kept)), "HEATER");
  EXPECT_EQ(TextOf(CachedCxValue(FieldsOf(CX2220, u"LP01.SP.tag"), data, kept)), "HEAT SP");
}

}  // namespace
}  // namespace nx::yokogawa::yk_cx_eth
