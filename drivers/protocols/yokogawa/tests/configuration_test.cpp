// The configuration replies: the model code and math option, channel information, tag names,
// ranges with the log scale, communication data, expandable inputs and alarm setpoints, each
// channel number checked against the table it indexes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "drivers/protocols/yokogawa/recorder_configuration.h"

namespace nx::yokogawa {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::array<std::string_view, 6> kCodes{"DX100", "DX200", "MV100", "MV200", "DX1000", "DX2000"};

std::string Listing(std::string_view lines) { return "EA\r\n" + std::string(lines) + "EN\r\n"; }

class ConfigurationTest : public ::testing::Test {
 protected:
  std::unique_ptr<RecorderConfiguration> m_owned = std::make_unique<RecorderConfiguration>();
  RecorderConfiguration& config = *m_owned;
};

TEST_F(ConfigurationTest, SystemConfigGivesTheModelCodeAndTheMathOption) {
  ASSERT_TRUE(ParseSystemConfig("MODEL:\r\nDX2000\r\nCH:\r\nMATH\r\nVERSION:\r\nR1\r\nEND:\r\n", kCodes, config));
  EXPECT_EQ(config.modelCode, kCodeDx2000);
  EXPECT_TRUE(config.mathOption);
  EXPECT_TRUE(config.Large());
  ASSERT_TRUE(ParseSystemConfig("MODEL:\r\nDX9\r\n", kCodes, config));  // no "END:" is still whole
  EXPECT_EQ(config.modelCode, -1);
  EXPECT_FALSE(config.mathOption);
}

TEST_F(ConfigurationTest, ChannelInfoNumbersStatusUnitAndDecimalPlaces) {
  config.modelCode = kCodeDx100;
  ASSERT_TRUE(ParseChannelInfo(Listing("N  01mV    ,1\r\nN  02degC  ,2\r\n"), config));
  EXPECT_TRUE(config.Known(1));
  EXPECT_EQ(config.channels[2].unit, "degC");
  EXPECT_EQ(config.channels[2].status, "N");
  EXPECT_EQ(config.scales[2].exponent, -2);
  EXPECT_EQ(config.measuring.low, 1);
  EXPECT_EQ(config.measuring.high, 2);
  EXPECT_EQ(config.math.high, 0);  // no math option
  // Decimal places past 4, or no comma in the twelfth place, fail the reply.
  EXPECT_FALSE(ParseChannelInfo(Listing("N  03mV    ,5\r\n"), config));
  EXPECT_FALSE(ParseChannelInfo(Listing("N  03mV    x1\r\n"), config));
  config.modelCode = kCodeDx2000;
  config.mathOption = true;
  ASSERT_TRUE(ParseChannelInfo(Listing("N 101mV    ,0\r\n"), config));
  EXPECT_EQ(config.math.high, 101);
}

TEST_F(ConfigurationTest, TagNamesTakeTheChannelsOfTheModelOnly) {
  config.modelCode = kCodeDx1000;
  ASSERT_TRUE(ParseTagNames(Listing("ST01,  Boiler  \r\nST02,\r\nST130,Math\r\nST201,Ext\r\nST999,Far\r\n"), config));
  EXPECT_EQ(config.channels[1].tag, "Boiler");
  EXPECT_EQ(config.channels[2].tag, "CH02");
  EXPECT_EQ(config.channels[130].tag, "Math");
  EXPECT_FALSE(config.Known(201));  // a DX1000 has no expandable inputs
  EXPECT_FALSE(config.expandable);
  config.modelCode = kCodeDx2000;
  ASSERT_TRUE(ParseTagNames(Listing("ST201,Ext\r\n"), config));
  EXPECT_TRUE(config.Known(201));
  EXPECT_TRUE(config.expandable);
}

TEST_F(ConfigurationTest, RangesScaleByTheDecimalExponentAndTheLogRange) {
  config.channels[1].number = 1;
  config.channels[2].number = 2;
  config.channels[3].number = 3;
  config.scales[1].exponent = -1;
  ASSERT_TRUE(ParseRanges(Listing("SR01,VOLT,2V,-200,1500\r\nSR02,SKIP\r\nSR03,LOG,2V,100,2000,-1,3\r\n"), config));
  EXPECT_DOUBLE_EQ(config.channels[1].lowScale, -20.0);
  EXPECT_DOUBLE_EQ(config.channels[1].highScale, 150.0);
  EXPECT_EQ(config.channels[2].highScale, kInf);
  EXPECT_FALSE(config.scales[3].logScale);  // log ranges need the "QA" option
  config.qa = true;
  ASSERT_TRUE(ParseRanges(Listing("SR03,LOG,2V,100,2000,-1,3\r\nSR04,VOLT,2V,0,1\r\n"), config));
  EXPECT_TRUE(config.scales[3].logScale);
  EXPECT_EQ(config.scales[3].log.rawExponent, -4);
  EXPECT_DOUBLE_EQ(config.scales[3].log.rawLow, 0.1);
  EXPECT_DOUBLE_EQ(config.channels[3].lowScale, 0.1);
  EXPECT_DOUBLE_EQ(config.channels[3].highScale, 1000.0);
  EXPECT_FALSE(config.Known(4));  // a range of a channel not in the configuration is passed over
  // Decades no double holds: no log scale for the low one, an unbounded high scale for the high one.
  ASSERT_TRUE(ParseRanges(Listing("SR03,LOG,2V,100,2000,1e70,3\r\n"), config));
  EXPECT_FALSE(config.scales[3].logScale);
  EXPECT_EQ(config.channels[3].lowScale, kInf);
  ASSERT_TRUE(ParseRanges(Listing("SR03,LOG,2V,100,2000,-1,99999999999\r\n"), config));
  EXPECT_TRUE(config.scales[3].logScale);
  EXPECT_EQ(config.channels[3].highScale, kInf);
}

TEST_F(ConfigurationTest, ExternalRangesAndCommunicationData) {
  config.modelCode = kCodeDx2000;
  config.channels[201].number = 201;
  ASSERT_TRUE(ParseExternalRanges(Listing("ER201,VOLT,-100,500,1,mV\r\n"), config));
  EXPECT_DOUBLE_EQ(config.channels[201].highScale, 50.0);
  EXPECT_EQ(config.channels[201].unit, "mV");
  EXPECT_EQ(config.external.low, 201);
  ASSERT_TRUE(ParseExternalRanges(Listing("ER201,Off\r\n"), config));
  EXPECT_TRUE(config.channels[201].inputOff);
  EXPECT_FALSE(ParseExternalRanges(Listing("ER150,VOLT,0,1,0,V\r\n"), config));  // not an expandable input
  EXPECT_FALSE(ParseExternalRanges(Listing("ER201,VOLT,0,1,7,V\r\n"), config));

  ASSERT_TRUE(ParseCommData(Listing("CMC05,1.5E+01\r\nCMC99,2\r\n"), config));
  EXPECT_EQ(config.commData[105].number, 105);
  EXPECT_FLOAT_EQ(config.commData[105].value, 15.0f);
  EXPECT_EQ(config.commData[160].number, kNoChannel);  // 199 is past the slots
}

TEST_F(ConfigurationTest, AlarmSetpointsOfTheBlocksChannels) {
  config.scales[1].exponent = -1;
  std::vector<AlarmSetpoints> records;
  ASSERT_TRUE(ParseAlarmSetpoints(Listing("SA01,1,ON,H,125\r\nSA01,2,OFF\r\nSA01,5,ON,H,1\r\nSA09,1,ON,L,1\r\n"), 1, 2,
                                  config, records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].channel, 1);
  EXPECT_DOUBLE_EQ(records[0].setpoints[0], 12.5);
  EXPECT_EQ(records[0].setpoints[1], kInf);
  EXPECT_EQ(records[0].setpoints[3], 0);  // level 5 is passed over
  EXPECT_EQ(config.channels[1].alarmTypes[0], 1);
  EXPECT_EQ(config.channels[1].alarmTexts[1], "OFF");
  EXPECT_EQ(config.channels[1].alarmTypes[1], 0);
  EXPECT_EQ(records[1].channel, kNoChannel);
  EXPECT_FALSE(ParseAlarmSetpoints(Listing(""), 400, 500, config, records));
}

TEST_F(ConfigurationTest, IdentityLines) {
  ASSERT_TRUE(ParseUserLevel(Listing("FUA\r\n"), config));
  EXPECT_EQ(config.loginLevel, 1);
  ASSERT_TRUE(ParseUserLevel(Listing("FUU\r\n"), config));
  EXPECT_EQ(config.loginLevel, 0);
  ASSERT_TRUE(ParseHostName(Listing("YN1,2,3,recorder1   \r\n"), config));
  EXPECT_EQ(config.hostName, "recorder1");
  EXPECT_TRUE(config.hostNameValid);
  ASSERT_TRUE(ParseSerialNumber(Listing("*IYOKO,DX,S12345,R1\r\n"), config));
  EXPECT_EQ(config.serialNumber, "S12345");
  ASSERT_TRUE(ParseQa(Listing("QA2,1\r\n"), config));
  EXPECT_TRUE(config.qa);
  config.mathOption = true;
  config.Clear(true);
  EXPECT_TRUE(config.qa);
  EXPECT_TRUE(config.mathOption);
  EXPECT_TRUE(config.hostName.empty());
}

TEST_F(ConfigurationTest, ACeilingOfSixtyChannelsLeavesTheHigherOnesOutAndOutlivesAClear) {
  config.highestChannel = 60;
  config.Clear(false);
  EXPECT_EQ(config.highestChannel, 60);
  ASSERT_TRUE(ParseTagNames(Listing("ST01,FLOW\r\nST101,HIGH\r\n"), config));
  ASSERT_TRUE(ParseChannelInfo(Listing("N  01V     ,1\r\n"), config));
  EXPECT_TRUE(config.Known(1));
  EXPECT_FALSE(config.Known(101));
  EXPECT_FALSE(config.expandable);
  // Communication data past the ceiling (a number over 30) is not kept.
  ASSERT_TRUE(ParseCommData(Listing("CMC01,1.5\r\nCMC31,2.5\r\n"), config));
  EXPECT_EQ(config.commData[31].number, 31);
  EXPECT_EQ(config.commData[61].number, kNoChannel);
}

TEST_F(ConfigurationTest, CutLongLinesAreReadOnAsAnotherLine) {
  const std::string longTag = "ST01," + std::string(70, 'A') + "\r\n";
  // The DX fails a line past its limit only beyond 1,024 characters.
  ASSERT_TRUE(ParseTagNames(Listing(longTag), config));
  EXPECT_EQ(config.channels[1].tag, std::string(16, 'A'));
  config.cutLongLines = true;
  config.Clear(false);
  EXPECT_TRUE(config.cutLongLines);
  // Cut at 64: the two characters after the cut are its end and "AAAA" another line, which
  // names no channel.
  ASSERT_TRUE(ParseTagNames(Listing(longTag + "ST02,B\r\n"), config));
  EXPECT_EQ(config.channels[1].tag, std::string(16, 'A'));
  EXPECT_EQ(config.channels[2].tag, "B");
  // The system configuration keeps 63 characters a line.
  ASSERT_TRUE(ParseSystemConfig("MODEL:\r\n" + std::string(63, 'X') + "DX100\r\nDX200\r\nEND:\r\n", kCodes, config));
  EXPECT_EQ(config.modelCode, kCodeDx200);
  // A listing whose last line has no end still fails.
  EXPECT_FALSE(ParseTagNames("EA\r\nST01,A", config));
}

TEST_F(ConfigurationTest, RangesKeepTheirRawNumbersBesideTheScaledOnes) {
  config.modelCode = kCodeDx2000;
  ASSERT_TRUE(ParseTagNames(Listing("ST01,A\r\nST201,B\r\n"), config));
  ASSERT_TRUE(ParseChannelInfo(Listing("N 001V     ,1\r\n"), config));
  ASSERT_TRUE(ParseRanges(Listing("SR01,VOLT,2V,-200,200\r\n"), config));
  EXPECT_EQ(config.channels[1].rawLow, -200);
  EXPECT_EQ(config.channels[1].rawHigh, 200);
  EXPECT_DOUBLE_EQ(config.channels[1].lowScale, -20);
  ASSERT_TRUE(ParseExternalRanges(Listing("ER201,VOLT,-1000,1000,2,mV\r\n"), config));
  EXPECT_EQ(config.channels[201].rawHigh, 1000);
  EXPECT_DOUBLE_EQ(config.channels[201].highScale, 10);
}

}  // namespace
}  // namespace nx::yokogawa
