// The MW100's replies into the unit's cache: modules, channel settings, tags, ranges, output
// types, alarms, output states, host name and serial number, and the 32-bit binary data with
// its special values, math channels and lengths that do not fit.
#include "drivers/protocols/yokogawa/mw_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "drivers/protocols/yokogawa/recorder_replies.h"

namespace nx::yokogawa::mw {
namespace {

// The tests expect it in two roles: as the reading for a special raw value, and as the limit or
// setpoint of a channel whose reply gave no number.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each line passed in must bring its own CR LF; an empty argument gives a listing with no lines,
// which the host name test uses.
std::string Listing(std::string_view lines) { return "EA\r\n" + std::string(lines) + "EN\r\n"; }

// Data() writes one as 8 bytes: the channel in two, `first` and `second` in one each, `raw` in
// four. A negative reading is passed as its two's complement.
struct Record {
  int channel;
  std::uint8_t first, second;
  std::uint32_t raw;
};

// "EB" CR LF, the length N, the date and time and the records; `extra` bytes more, counted in N.
std::vector<std::uint8_t> Data(const std::vector<Record>& records, std::size_t extra = 0) {
  const auto put = [](std::vector<std::uint8_t>& bytes, std::uint32_t value, int width) {
    // Lowest byte first: 30 in four bytes becomes 1E 00 00 00.
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  std::vector<std::uint8_t> reply{'E', 'B', '\r', '\n'};
  // N is two more than the bytes that follow it, which are 20 up to the first record, 8 for each
  // record and `extra`. One record gives N = 30 and a reply of 36 bytes, so the end is at 6 + N.
  put(reply, static_cast<std::uint32_t>(22 + 8 * records.size() + extra), 4);
  // Year to second land at offsets 12 to 17, behind four zero bytes.
  reply.insert(reply.end(), {0, 0, 0, 0, 9, 12, 31, 23, 59, 58});
  // The records start at offset 28; without this padding the first would follow the seconds at
  // offset 18.
  reply.resize(28, 0);
  for (const Record& r : records) {
    put(reply, static_cast<std::uint32_t>(r.channel), 2);
    reply.insert(reply.end(), {r.first, r.second});
    put(reply, r.raw, 4);
  }
  // N already counts these bytes, so the reply is whole but its records no longer fill a multiple
  // of 8.
  reply.resize(reply.size() + static_cast<std::size_t>(extra), 0);
  return reply;
}

// GoogleTest builds a new fixture for each test, so no unit state passes between tests. Within a
// test the replies build on one another, and their order matters.
class MwUnitTest : public ::testing::Test {
 protected:
  std::unique_ptr<MwUnit> m_owned = std::make_unique<MwUnit>();
  // Bound to the object above, so it has to stay declared after m_owned: members are initialized
  // in declaration order.
  MwUnit& unit = *m_owned;
};

TEST_F(MwUnitTest, ModulesByTheirSlotsAndTheFlagsTheirKindsSet) {
  SlotModels models;
  ASSERT_TRUE(ParseModules(Listing("0 S=MX110-UNV-M10 R1\r\n2 S=MX125-MKC-M10 R1\r\n S=MX120-VAO-M08\r\n"), models));
  EXPECT_EQ(models[0], "MX110-UNV-M10");
  // A line without its slot keeps the previous one.
  EXPECT_EQ(models[2], "MX120-VAO-M08");
  // The lookup knows one model only: slot 2 takes its module 11, while slot 0, whose model yields
  // nullopt, is left with kind -1.
  TakeModules(
      models,
      [](std::string_view m) {
        return m == "MX120-VAO-M08" ? std::optional<MwSlot>({11, 3}) : std::nullopt;
      },
      unit);
  EXPECT_EQ(unit.slots[2].module, 11);
  EXPECT_EQ(unit.slots[0].kind, -1);
  EXPECT_TRUE(unit.outputModule);
  EXPECT_FALSE(unit.digitalOutputModule);
  EXPECT_FALSE(ParseModules(Listing("0 MX110\r\n"), models));
}

TEST_F(MwUnitTest, ChannelSettingsTagsAndRanges) {
  ASSERT_TRUE(ParseChannelSettings(Listing("N 001 mV    ,+2\r\nS 002 V     ,+0\r\nN 061 V     ,+0\r\n"), unit));
  EXPECT_EQ(unit.channels[1].unit, "mV");
  EXPECT_EQ(unit.channels[1].places, 2);
  EXPECT_TRUE(unit.channels[2].skipped);
  // Channel 61 is past the measuring channels; without math the math range is 0.
  EXPECT_EQ(unit.measuring.low, 1);
  // Channel 2 is skipped and does not widen the range, so both ends stay at channel 1.
  EXPECT_EQ(unit.measuring.high, 1);
  EXPECT_EQ(unit.math.high, 0);
  EXPECT_NE(unit.Configured(false, 1), nullptr);
  // A skipped channel gives null, so the result has to be checked before use.
  EXPECT_EQ(unit.Configured(false, 2), nullptr);
  // In turn: a wrong separator, too many decimal places, a negative number of places and a line
  // cut short.
  for (const char* bad : {"N 001 mV    ;+2\r\n", "N 001 mV    ,+5\r\n", "N 001 mV    ,-1\r\n", "N 0\r\n"}) {
    EXPECT_FALSE(ParseChannelSettings(Listing(bad), unit)) << bad;
  }
  // Trailing blanks are dropped, and a blank tag becomes "CH" with the three-digit channel number.
  // The line for channel 61 does not fail the listing.
  ASSERT_TRUE(ParseTags(Listing("ST001,FLOW.1          \r\nST002,                \r\nST061,X\r\n"), unit));
  EXPECT_EQ(unit.channels[1].tag, "FLOW.1");
  EXPECT_EQ(unit.channels[2].tag, "CH002");
  // A skipped channel gets infinity as its limit, and the line of channel 3, which lacks its
  // limits, is tolerated.
  ASSERT_TRUE(ParseRanges(Listing("SR001,VOLT,2V,-200,200\r\nSR002,SKIP\r\nSR003,VOLT,2V\r\n"), unit));
  EXPECT_EQ(unit.channels[1].lowScale, -200);
  EXPECT_EQ(unit.channels[1].highScale, 200);
  EXPECT_EQ(unit.channels[2].highScale, kInf);
  ASSERT_TRUE(ParseRanges(Listing("SR001,TC,K,0,100,SCALE,0,1000,1\r\n"), unit));
  EXPECT_EQ(unit.channels[1].places, 1);
  EXPECT_EQ(unit.channels[1].highScale, 100);
  // `x` gives no number of places, so the 1 from the reply before stays in force: 5000 / 10 = 500,
  // with the undivided 5000 kept in rawHigh.
  ASSERT_TRUE(ParseRanges(Listing("SR001,SCALE,2V,0,2,ON,0,5000,x\r\n"), unit));
  EXPECT_EQ(unit.channels[1].rawHigh, 5000);
  EXPECT_EQ(unit.channels[1].highScale, 500);
}

TEST_F(MwUnitTest, AlarmsOutputTypesAndStates) {
  // The places must be known before the alarms are parsed, since setpoints arrive as whole
  // numbers: with one place, 125 becomes 12.5.
  ASSERT_TRUE(ParseChannelSettings(Listing("N 001 mV    ,+1\r\nN 011 V     ,+0\r\n"), unit));
  // Neither the unknown type X nor alarm number 5 fails the listing; X is stored as type -1.
  ASSERT_TRUE(
      ParseAlarms(Listing("SA001,1,H,125\r\nSA001,2,OFF\r\nSA001,3,X,1\r\nSA001,5,H,1\r\nSAA002,4,t,7\r\n"), unit));
  EXPECT_EQ(unit.channels[1].setpoints[0], 12.5);
  EXPECT_EQ(unit.channels[1].alarmTypes[0], 1);
  EXPECT_EQ(unit.channels[1].alarmTexts[1], "OFF");
  EXPECT_EQ(unit.channels[1].setpoints[1], kInf);
  EXPECT_EQ(unit.channels[1].alarmTypes[2], -1);
  // "SAA" addresses a math channel, and alarm 4 is kept at index 3.
  EXPECT_EQ(unit.mathChannels[2].alarmTypes[3], 6);
  ASSERT_TRUE(ParseOutputTypes(Listing("AO011,AO\r\nAO001,SKIP\r\n"), unit));
  EXPECT_TRUE(unit.channels[11].analogOutput);
  EXPECT_EQ(unit.channels[11].lowScale, -10000);
  // The settings reply had this channel in use; the output types can still mark it skipped.
  EXPECT_TRUE(unit.channels[1].skipped);
  // Slot 2 holds channels 21 to 30, one character each: 1 and 0 are states, anything else such as
  // `x` gives -1.
  ASSERT_TRUE(ParseOutputStates(Listing("2 10x0000000\r\n"), unit));
  EXPECT_EQ(unit.channels[21].outputState, 1);
  EXPECT_EQ(unit.channels[22].outputState, 0);
  EXPECT_EQ(unit.channels[23].outputState, -1);
  // No settings reply named channel 21; the states alone fill in its number.
  EXPECT_EQ(unit.channels[21].number, 21);
}

TEST_F(MwUnitTest, HostNameAndSerialNumber) {
  ASSERT_TRUE(ParseHostName(Listing("YDunit-1  ,255.0.0.0\r\n"), unit));
  EXPECT_EQ(unit.hostName, "unit-1");
  EXPECT_FALSE(ParseHostName(Listing(""), unit));
  // This reply is a single line without the listing's frame, and the serial number is its third
  // field.
  ASSERT_TRUE(ParseSerialNumber("*IYOKOGAWA,MW100,S5N1,R1\r\n", unit));
  EXPECT_EQ(unit.serialNumber, "S5N1");
  EXPECT_FALSE(ParseSerialNumber("*IYOKOGAWA\r\n", unit));
}

TEST_F(MwUnitTest, BinaryDataWithSpecialValuesAndMathChannels) {
  ASSERT_TRUE(ParseChannelSettings(Listing("N 001 V     ,+2\r\nN 002 V     ,+0\r\n"), unit));
  const std::vector<Record> records{{1, 0x21, 0x43, 1234},
                                    {2, 0, 0, 0x80018001},
                                    {3, 0, 0, 0x7FFF7FFF},
                                    {101, 0, 0, static_cast<std::uint32_t>(-5)},
                                    {7, 0, 0, 9}};
  const std::vector<std::uint8_t> reply = Data(records);
  ASSERT_EQ(WholeReplyLength(ReplyForm::WideBinary, reply), reply.size());
  ASSERT_TRUE(DecodeData(reply, true, DataHandling::PlusInf, unit));
  // The raw 1234 is divided by the two places set above.
  EXPECT_EQ(unit.channels[1].value, 12.34);
  EXPECT_EQ(unit.channels[1].alarmBytes[1], 0x43);
  EXPECT_EQ(unit.channels[2].value, -kInf);
  EXPECT_EQ(unit.channels[3].value, kInf);
  // After the first math channel every record is a math channel's.
  EXPECT_EQ(unit.mathChannels[1].value, -5);
  EXPECT_EQ(unit.mathChannels[7].value, 9);
  EXPECT_EQ(unit.time.year, 9);
  EXPECT_EQ(unit.time.second, 58);
  // Without special handling the same two patterns are ordinary signed numbers: 0x80018001 reads
  // as -2147385343.
  ASSERT_TRUE(DecodeData(reply, true, DataHandling::None, unit));
  EXPECT_EQ(unit.channels[2].value, static_cast<double>(static_cast<std::int32_t>(0x80018001)));
  EXPECT_EQ(unit.channels[3].value, static_cast<double>(0x7FFF7FFF));
  // Each of the two patterns keeps its own sign here, so the results equal those under PlusInf.
  ASSERT_TRUE(DecodeData(reply, true, DataHandling::MinusInf, unit));
  EXPECT_EQ(unit.channels[3].value, kInf);
  EXPECT_EQ(unit.channels[2].value, -kInf);
}

TEST_F(MwUnitTest, LengthsThatDoNotFitAreRefused) {
  // Not records of 8: refused by the measured data, taken by the output data.
  const std::vector<std::uint8_t> odd = Data({{1, 0, 0, 5}}, 3);
  ASSERT_EQ(WholeReplyLength(ReplyForm::WideBinary, odd), odd.size());
  EXPECT_FALSE(DecodeData(odd, true, DataHandling::None, unit));
  EXPECT_TRUE(DecodeData(odd, false, DataHandling::None, unit));
  // A length below the date and time, or past the reply.
  std::vector<std::uint8_t> shortLength = Data({{1, 0, 0, 5}});
  // Byte 4 is the lowest byte of N, which was 30; the reply itself keeps its 36 bytes.
  shortLength[4] = 10;
  EXPECT_FALSE(DecodeData(shortLength, true, DataHandling::None, unit));
  std::vector<std::uint8_t> past = Data({{1, 0, 0, 5}});
  // N = 200 would put the end at 206, far past the 36 bytes present.
  past[4] = 200;
  EXPECT_FALSE(DecodeData(past, true, DataHandling::None, unit));
  // A length of 0 or 1 ends the reply at its header.
  std::vector<std::uint8_t> header{'E', 'B', '\r', '\n', 1, 0, 0, 0, 'x'};
  // 6 + 1 would fall inside the 8-byte header, so the end is held at 8 and the `x` is left over.
  EXPECT_EQ(WholeReplyLength(ReplyForm::WideBinary, header), 8u);
}

}  // namespace
}  // namespace nx::yokogawa::mw
