// The CX replies read into the device's data and into block records: the channel information,
// tags and ranges ("Skip" spans), set points of the block's channels only, ramp rates on and
// off, the measured data with its special values by the data handling and its decimals, a
// communication datum whose number names no record, the loops' SP and PID numbers and the
// digital status of both families.
#include "drivers/yokogawa/yk_cx_eth/replies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "drivers/yokogawa/yk_cx_eth/tables.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

// Copies the bytes because the values sit at offsets such as 2 and 6 in packed records, where a
// double is not aligned and reading through a cast pointer would be undefined. The caller must
// leave eight bytes from the offset on.
double DoubleAt(const std::vector<std::uint8_t>& block, std::size_t at) {
  double value = 0;
  std::memcpy(&value, block.data() + at, 8);
  return value;
}

// Channel 1 with two decimals, math channel 31 with none, internal loop 1 (data numbers 101 to
// 103) with one.
DeviceData Configured() {
  DeviceData data;
  // A non-fatal check is used because the fatal ones return without a value and so cannot stand in
  // a function that returns data.
  EXPECT_TRUE(
      ReadChannelInfo("EA\r\nN 001mV    ,2\r\nN 002mV    ,1\r\nN A31kg    ,0\r\nN 101degC  ,1\r\nN 102degC  ,1\r\n"
                      "S 201%     ,0\r\nEN\r\n",
                      data));
  return data;
}

TEST(CxReplies, TheChannelInformationNumbersChannelsAndLoops) {
  const DeviceData data = Configured();
  EXPECT_EQ(data.channels[1].number, 1);
  EXPECT_EQ(data.channels[1].unit, "mV");
  EXPECT_EQ(data.channels[1].decimals, 2);
  EXPECT_EQ(data.channels[31].number, 31);
  EXPECT_EQ(data.measuring.first, 1);
  EXPECT_EQ(data.measuring.last, 2);
  EXPECT_EQ(data.math.first, 31);
  EXPECT_EQ(data.loops[1].number, 1);
  EXPECT_EQ(data.loops[1].items[kSp].unit, "degC");
  // Data numbers 101 and 102 are two items of the same loop, so the range of internal loops ends
  // at 1 and not at 2.
  EXPECT_EQ(data.internal.last, 1);
  EXPECT_EQ(data.externalLoops[1].items[kPv].status, "S");
  EXPECT_EQ(data.external.first, 1);
  EXPECT_FALSE(data.channels[3].number == 3);
}

// Both readers work on configured data, since tags of numbers from 101 on go to loop items and
// spans are scaled by decimals read earlier. ST70 names no channel or loop item and is passed
// over, while a line with an unknown prefix fails the whole reply.
TEST(CxReplies, TagsAndRanges) {
  DeviceData data = Configured();
  ASSERT_TRUE(
      ReadTags("EA\r\nST01,TANK-1          \r\nST02,                \r\nST70,x\r\nST101,LOOP PV\r\nEN\r\n", data));
  EXPECT_EQ(data.channels[1].tag, "TANK-1");
  EXPECT_EQ(data.channels[2].tag, "CH02") << "a blank tag is the channel's name";
  EXPECT_EQ(data.loops[1].items[kPv].tag, "LOOP PV");
  EXPECT_FALSE(ReadTags("EA\r\nXX01,a\r\nEN\r\n", data)) << "an unknown line";

  ASSERT_TRUE(
      ReadRanges("EA\r\nSR01,Volt,20mV,-1000,1000\r\nSR02,Skip\r\nSR05,Scale,2V,0,100,1,-500,500\r\nEN\r\n", data));
  // The raw -1000 becomes -10.0 through channel 1's two decimals.
  EXPECT_DOUBLE_EQ(data.channels[1].spanLow, -10.0);
  EXPECT_DOUBLE_EQ(data.channels[1].spanHigh, 10.0);
  // A skipped channel gets plus infinity at both ends, the low one included, so a test for a
  // missing span must not expect minus infinity there.
  EXPECT_EQ(data.channels[2].spanLow, kInfinity);
  EXPECT_EQ(data.channels[2].spanHigh, kInfinity);
  // For a scaled input the last two fields, -500 and 500, are the span, not the 0 and 100 before
  // them. No decimals were reported for channel 5, so 500 is not divided.
  EXPECT_DOUBLE_EQ(data.channels[5].spanHigh, 500.0);
}

// The block has room for two records, channels 1 and 2, so the lines for channels 3 and 9 must be
// passed over without a write and without failing the reply. Each record has two leading bytes and
// then eight bytes for each alarm's value.
TEST(CxReplies, SetpointsOfTheBlocksChannelsOnly) {
  const DeviceData data = Configured();
  std::vector<std::uint8_t> block(2 * kSetpointRecord);
  ASSERT_TRUE(
      ReadChannelSetpoints("EA\r\nSA01,1,ON,H,1250\r\nSA01,2,OFF,H,0\r\nSA02,1,ON,L,-15\r\n"
                           "SA03,1,ON,H,7\r\nSA09,4,ON,H,7\r\nEN\r\n",
                           1, 2, data, block));
  EXPECT_DOUBLE_EQ(DoubleAt(block, 2), 12.5);
  EXPECT_EQ(DoubleAt(block, 2 + 8), kInfinity) << "SA01,2,OFF";
  // Channel 2 has one decimal, so -15 reads as -1.5, where channel 1's 1250 reads as 12.5.
  EXPECT_DOUBLE_EQ(DoubleAt(block, kSetpointRecord + 2), -1.5);
  EXPECT_FALSE(ReadChannelSetpoints("EA\r\nSA01,1,ON\r\nEN\r\n", 1, 2, data, block)) << "no value";
}

// Rates carry one implied decimal, 15 being 1.5. One that is off reads as minus infinity, unlike
// an alarm set point that is off, which reads as plus infinity. HH9 lies beyond the six records
// and is passed over, but text in place of a number fails the reply.
TEST(CxReplies, RampRatesOnAndOff) {
  std::vector<std::uint8_t> block(6 * kRampRecord);
  ASSERT_TRUE(ReadRampRates("EA\r\nHH1,ON,15\r\nHH2,OFF\r\nHH9,ON,3\r\nEN\r\n", block));
  EXPECT_DOUBLE_EQ(RampRateOf(std::span(block).subspan(0, 4)), 1.5);
  EXPECT_EQ(RampRateOf(std::span(block).subspan(4, 4)), -kInfinity);
  EXPECT_FALSE(ReadRampRates("EA\r\nHH1,ON,x\r\nEN\r\n", block));
}

// A binary reply of the records: each a 2-byte value (or with `wide` 4 bytes), no alarms.
std::vector<std::uint8_t> MeasuredReply(std::vector<std::pair<int, std::int32_t>> records, bool wide = false) {
  // The body starts with 20 bytes before the first record, and the time stands at offset 10 as
  // year, month, day, hour, minute and second.
  std::vector<std::uint8_t> body(20);
  const std::uint8_t time[] = {9, 12, 31, 23, 59, 58};
  std::memcpy(body.data() + 10, time, 6);
  for (const auto& [number, value] : records) {
    // The top bit of the first byte announces a four-byte value. The number itself takes one byte,
    // so a test cannot use data numbers above 255.
    body.push_back(wide ? 128 : 0);
    body.push_back(static_cast<std::uint8_t>(number));
    // Four alarm bytes, the second set to 1 so that a test can see them copied in place: they
    // follow the two-byte number in the block, which puts this one at index 3.
    body.insert(body.end(), {0, 1, 0, 0});
    // Lowest byte first; -1234 is 0xFB2E in 16 bits and is sent as 2E FB.
    for (int i = 0; i < (wide ? 4 : 2); ++i) body.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  // The six leading bytes end in the body's length, low byte first. One narrow record is 8 bytes,
  // so the body is 28 and the whole reply 34.
  std::vector<std::uint8_t> reply{
      'E', 'B', 0, 0, static_cast<std::uint8_t>(body.size()), static_cast<std::uint8_t>(body.size() >> 8)};
  reply.insert(reply.end(), body.begin(), body.end());
  return reply;
}

TEST(CxReplies, MeasuredDataBySpecialValuesAndDecimals) {
  const DeviceData data = Configured();
  struct Case {
    DataHandling handling;
    std::int32_t raw;
    bool wide;
    double value;
  };
  // The data handling decides the sign for 0x8002, while 0x8001 and 0x7FFF keep theirs in the
  // cases with an infinite result. With no handling, 0x8001 comes out as the unsigned 32769 and is
  // not divided by channel 1's decimals, which would give 327.69. Ordinary values are scaled:
  // -1234 to -12.34, and 123456 in four bytes to 1234.56.
  const Case cases[] = {
      {DataHandling::PlusInf, 0x8001, false, -kInfinity},  {DataHandling::PlusInf, 0x8002, false, kInfinity},
      {DataHandling::MinusInf, 0x8002, false, -kInfinity}, {DataHandling::MinusInf, 0x7FFF, false, kInfinity},
      {DataHandling::None, 0x8001, false, 32769},          {DataHandling::None, -1234, false, -12.34},
      {DataHandling::PlusInf, -1234, false, -12.34},       {DataHandling::PlusInf, 0x7FFF7FFF, true, kInfinity},
      {DataHandling::None, 123456, true, 1234.56},
  };
  for (const Case& c : cases) {
    // A new block for each case keeps a value from the case before from hiding a missing write.
    std::vector<std::uint8_t> block(60 * kMeasuredRecord);
    const auto time = ReadMeasuredData(MeasuredReply({{1, c.raw}}, c.wide), 1, c.handling, data, block);
    ASSERT_TRUE(time) << c.raw;
    EXPECT_EQ(time->year, 9);
    EXPECT_EQ(time->day, 31);
    std::int16_t number = 0;
    std::memcpy(&number, block.data(), 2);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(block[3], 1) << "the second alarm byte";
    // Infinities need an exact comparison, because the difference of two equal infinities is not a
    // number and a tolerance check would fail.
    if (std::isinf(c.value)) {
      EXPECT_EQ(DoubleAt(block, 6), c.value) << c.raw;
    } else {
      EXPECT_NEAR(DoubleAt(block, 6), c.value, 1e-9) << c.raw;
    }
  }
}

TEST(CxReplies, MeasuredDataOfLoopsAndBadReplies) {
  const DeviceData data = Configured();
  std::vector<std::uint8_t> block(60 * kMeasuredRecord);
  // The loops' block starts with data number 61; loop 1's SP is 102, one decimal.
  ASSERT_TRUE(ReadMeasuredData(MeasuredReply({{102, 505}, {250, 1}}), 61, DataHandling::None, data, block));
  // The record's place is its distance from the first data number, 102 - 61 = 41. The block ends
  // at 120, so number 250 in the same reply is passed over, whereas a number below the start is an
  // error.
  EXPECT_DOUBLE_EQ(DoubleAt(block, (102 - 61) * kMeasuredRecord + 6), 50.5);
  EXPECT_FALSE(ReadMeasuredData(MeasuredReply({{5, 1}}), 61, DataHandling::None, data, block))
      << "a data number before the block";
  std::vector<std::uint8_t> cut = MeasuredReply({{1, 1}});
  // One byte less makes the reply shorter than the length in its header says.
  cut.pop_back();
  EXPECT_FALSE(ReadMeasuredData(cut, 1, DataHandling::None, data, block)) << "a reply cut short";
}

// The datum's number is offset by 30 to find its math channel, so CMC01 lands in channel 31. The
// loop numbers go both to the device data and to the record.
TEST(CxReplies, ACommunicationDatumAndLoopNumbers) {
  DeviceData data = Configured();
  ASSERT_TRUE(ReadCommData("EA\r\nCMC01,1.5E+00\r\nEN\r\n", 1, data));
  EXPECT_FLOAT_EQ(data.channels[31].commData, 1.5f);
  ASSERT_TRUE(ReadCommData("EA\r\nCMC99,2.5E+00\r\nEN\r\n", 99, data)) << "a datum past the channels is passed over";
  std::vector<std::uint8_t> record(kLoopNumbersRecord);
  ASSERT_TRUE(ReadLoopNumbers("EA\r\nSPNO 3\r\nPIDNO 9\r\nEN\r\n", 1, data, record));
  // An accepted number is kept, while one above the highest PID number 8 becomes -1 without
  // failing the reply.
  EXPECT_EQ(data.loops[1].spNumber, 3);
  EXPECT_EQ(data.loops[1].pidNumber, -1) << "9 is no PID number";
  EXPECT_EQ(record[2], 3);
  // A reply with neither of the expected lines fails, so the numbers are not taken from an answer
  // to some other command.
  EXPECT_FALSE(ReadLoopNumbers("EA\r\nGO1\r\nEN\r\n", 1, data, record));
}

// Points count from the lowest bit: 0x04 is the third point, 0x20 the sixth. Relay bytes hold
// eight points, so 0x08 in the second one is 8 + 4 = 12, but switch bytes hold six, so 0x20 in the
// sixth is 5 * 6 + 6 = 36.
TEST(CxReplies, DigitalStatusOfBothFamilies) {
  std::vector<std::uint8_t> reply(6 + 38);
  std::uint8_t* body = reply.data() + 6;
  body[21] = 0x17;
  body[22] = 0x04;      // DO003
  body[23 + 2] = 0x20;  // DI106
  body[28] = 0x00;
  body[29] = 0x08;      // RO012
  body[32 + 5] = 0x20;  // SW036
  DeviceData data;
  data.family = 1;
  ASSERT_TRUE(ReadDigitalStatus(reply, data));
  EXPECT_EQ(PointOf(data.digital, kDigitalOut, 3), true);
  EXPECT_EQ(PointOf(data.digital, kDigitalOut, 2), false);
  EXPECT_EQ(PointOf(data.digital, kDigitalIn, 106), true);
  EXPECT_EQ(PointOf(data.digital, kRelayOut, 12), true);
  EXPECT_EQ(PointOf(data.digital, kSwitch, 36), true);
  // A number that belongs to no unit gives no value, which callers must tell apart from false for
  // a point that is off.
  EXPECT_EQ(PointOf(data.digital, kDigitalIn, 50), std::nullopt);
  // The same bytes are read again into the same data, so the switch that was on under the other
  // family has to be cleared and not just left alone.
  data.family = 0;
  ASSERT_TRUE(ReadDigitalStatus(reply, data));
  EXPECT_EQ(PointOf(data.digital, kSwitch, 36), false) << "the CX1000 has 18 switches";
  EXPECT_FALSE(ReadDigitalStatus(std::span(reply).subspan(0, 20), data));
}

// The steps share one device record and their order matters: the later loop range reply replaces
// loop 1's high end of 1370.0 with 50.0 and marks loop 2's as infinite.
TEST(CxReplies, LoopConfiguration) {
  DeviceData data = Configured();
  ASSERT_TRUE(ReadInternalLoopTags("EA\r\nHM1,HEATER      \r\nHM2,\r\nHM9,x\r\nEN\r\n", data));
  EXPECT_EQ(data.loops[1].tag, "HEATER");
  EXPECT_EQ(data.loops[2].tag, "LP02");
  EXPECT_EQ(data.loops[2].number, 2);
  ASSERT_TRUE(ReadExternalLoopTags("EA\r\nGJLP1,ON,a,b,c,COOLER\r\nGJLP2,OFF,a,b,c,X\r\nEN\r\n", data));
  // The name is the last field and counts only with ON; the OFF line's text is ignored and the
  // loop keeps its default name.
  EXPECT_EQ(data.externalLoops[1].tag, "COOLER");
  EXPECT_EQ(data.externalLoops[2].tag, "LPE02");
  ASSERT_TRUE(ReadInternalRanges("EA\r\nCR1,PV1,TC,K,-2000,13700\r\nCR2,PVRange,0,1000\r\nEN\r\n", data));
  // Loop 1 has one decimal from the channel information, so -2000 is -200.0; loop 2 has none
  // reported and its 1000 stays whole.
  EXPECT_DOUBLE_EQ(data.loops[1].rangeLow, -200.0);
  EXPECT_DOUBLE_EQ(data.loops[1].rangeHigh, 1370.0);
  EXPECT_DOUBLE_EQ(data.loops[2].rangeHigh, 1000.0);
  ASSERT_TRUE(ReadLoopRanges("EA\r\nMT1,PV,ON,x,0,500,1\r\nMT2,PV,OFF,x,0,500,1\r\nEN\r\n", data));
  EXPECT_DOUBLE_EQ(data.loops[1].rangeHigh, 50.0);
  EXPECT_EQ(data.loops[2].rangeHigh, kInfinity);
  ASSERT_TRUE(ReadExternalRanges("EA\r\nGHLP1,0,100\r\nEN\r\n", data));
  EXPECT_DOUBLE_EQ(data.externalLoops[1].rangeHigh, 100.0);
  EXPECT_EQ(data.externalLoops[2].rangeLow, -kInfinity) << "past the last loop reported";
  // Alarm numbers start at 1 but the flags at index 0, so alarm 2 sets alarmOn[1]. Unlike in the
  // tag reply, an unknown line does not fail this one.
  ASSERT_TRUE(ReadAlarmSwitches("EA\r\nAT1,2,ON\r\nAT1,3,OFF\r\nXX\r\nEN\r\n", data));
  EXPECT_TRUE(data.loops[1].alarmOn[1]);
  EXPECT_FALSE(data.loops[1].alarmOn[2]);
  ASSERT_TRUE(ReadRangeSource("EA\r\nMY1,ON\r\nEN\r\n", data));
  EXPECT_TRUE(data.rangeSource);
  ASSERT_TRUE(ReadMathRanges("EA\r\nSO31,ON,CH01+1,0,100\r\nEN\r\n", data));
  EXPECT_DOUBLE_EQ(data.channels[31].spanHigh, 100.0);
}

// The slot at offset 20 repeats the values of the current PID number, and the slots for each
// number follow, so the current number must be known before these blocks are read. With number 2,
// the 12.5 appears at offsets 20 and 36.
TEST(CxReplies, LoopBlocksByPidNumber) {
  DeviceData data = Configured();
  data.loops[1].pidNumber = 2;
  data.loops[1].alarmOn[0] = true;
  std::vector<std::uint8_t> pid(6 * kPidRecord);
  ASSERT_TRUE(ReadPidParameters("EA\r\nHP1,2,125\r\nHP1,8,30\r\nHP7,1,5\r\nEN\r\n", LoopParameter::Proportional, 1, 6,
                                data, pid));
  EXPECT_DOUBLE_EQ(DoubleAt(pid, 20), 12.5) << "the current PID number's";
  EXPECT_DOUBLE_EQ(DoubleAt(pid, 20 + 8 * 2), 12.5);
  EXPECT_DOUBLE_EQ(DoubleAt(pid, 20 + 8 * 8), 3.0);
  std::vector<std::uint8_t> alarms(6 * kLoopAlarmRecord);
  ASSERT_TRUE(ReadLoopAlarmSetpoints("EA\r\nAV1,2,1,505\r\nAV1,2,2,7\r\nEN\r\n", 1, 6, data, alarms));
  EXPECT_DOUBLE_EQ(DoubleAt(alarms, 20), 50.5);
  // The alarm's switch overrules the value sent: 7 arrives for alarm 2, but only alarm 1 was
  // switched on above.
  EXPECT_EQ(DoubleAt(alarms, 20 + 8), kInfinity) << "alarm 2 switched off";
  // Each PID number has four alarms of eight bytes, hence steps of 32.
  EXPECT_DOUBLE_EQ(DoubleAt(alarms, 20 + 32 * 2), 50.5);
  std::vector<std::uint8_t> setpoints(6 * kLoopSetpointRecord);
  ASSERT_TRUE(ReadLoopSetpoints("EA\r\nGO1,3,250\r\nEN\r\n", 1, 6, data, setpoints));
  EXPECT_DOUBLE_EQ(DoubleAt(setpoints, 2 + 8 * 3), 25.0);
  EXPECT_FALSE(ReadLoopSetpoints("EA\r\nGO1,3\r\nEN\r\n", 1, 6, data, setpoints));
  std::vector<std::uint8_t> modes(kLoopModesRecord);
  ASSERT_TRUE(ReadLoopModes("EA\r\nFM.1.11\r\nEN\r\n", 1, data, modes));
  EXPECT_EQ(modes[2], 1);
  EXPECT_EQ(modes[4], 1);
  EXPECT_EQ(modes[6], 2);
  // A reply without any modes is still accepted, but it resets the current PID number, which was 2
  // until here.
  ASSERT_TRUE(ReadLoopModes("EA\r\nFM\r\nEN\r\n", 1, data, modes));
  EXPECT_EQ(data.loops[1].pidNumber, -1);
}

}  // namespace
}  // namespace nx::yokogawa::yk_cx_eth
