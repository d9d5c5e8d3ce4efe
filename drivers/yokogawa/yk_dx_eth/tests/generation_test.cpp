// The DX driver's generated tags from a device's configuration: the channels of the
// measuring and math ranges, each tag in its group and at the device's top level, the naming
// modes, the communication data and the messages of the DX1000 and DX2000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "drivers/yokogawa/common/recorder/tests/generation_support.h"

namespace nx::yokogawa::recorder {
namespace {

using test::Entry;
using test::Find;
using test::Generated;
using test::NamesIn;

// A DX112 with the math option: CH01 to CH12 and math channels CH31 to CH42.
std::unique_ptr<RecorderConfiguration> Dx112() {
  // The last argument of AddChannels marks math channels, so 12 measuring and 12 math channels
  // give the 24 PV tags counted below. The numbers 13 to 30 stay unused, which lets the tests tell
  // a channel's number from its position.
  auto config = std::make_unique<RecorderConfiguration>();
  config->modelCode = kCodeDx100;
  config->mathOption = true;
  test::AddChannels(*config, 1, 12, false);
  test::AddChannels(*config, 31, 42, true);
  return config;
}

TEST(DxGenerationTest, ADx112WithMathHasItsChannelsAndCommunicationData) {
  auto config = Dx112();
  const std::vector<Entry> tags = Generated(RecorderFamily::Dx, *config, kNameByNumber);
  std::vector<std::string> pv = NamesIn(tags, "PV");
  // 12 measuring plus 12 math channels. The check is an ASSERT because front, back and the fixed
  // indexes below need the elements to exist.
  ASSERT_EQ(pv.size(), 24u);
  EXPECT_EQ(pv.front(), "CH01");
  EXPECT_EQ(pv[11], "CH12");
  EXPECT_EQ(pv[12], "CH31");
  EXPECT_EQ(pv.back(), "CH42");
  // Communication data is numbered from 1 while its math channel starts at 31, hence the offset of
  // 30: CD01 describes channel 31 and CD12 channel 42. With 12 math channels CD13 must not exist.
  for (int n = 1; n <= 12; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "CD%02d", n);
    const Entry* cd = Find(tags, "", name);
    // Stops the test on a missing tag, since the lines below dereference the pointer.
    ASSERT_NE(cd, nullptr) << name;
    EXPECT_EQ(cd->address, name);
    EXPECT_EQ(cd->description, "Math communication data " + std::to_string(n + 30));
    EXPECT_EQ(cd->type, DATATYPE_FLOAT);
    EXPECT_EQ(cd->access, 1u);
  }
  EXPECT_EQ(Find(tags, "", "CD13"), nullptr);
  for (const char* item : {"CHA_High", "CHA_Low", "MathControl", "Opmode_clear", "SetTime", "Date", "CH_High"}) {
    EXPECT_NE(Find(tags, "", item), nullptr) << item;
  }
  // The CHE items depend on the configuration's expandable flag, which Dx112 leaves unset; the
  // test of the expandable inputs finds them present.
  EXPECT_EQ(Find(tags, "", "CHE_High"), nullptr);
  // The DX100 code yields no messages, while the DX2000 code further down yields 100 SG, 100 MS
  // and 360 BJ entries.
  EXPECT_EQ(test::CountPrefixed(tags, "Messages", ""), 0);
  // Every entry scans at 100 ms.
  EXPECT_TRUE(std::ranges::all_of(tags, [](const Entry& e) { return e.all.scanRate == 100; }));
}

TEST(DxGenerationTest, EveryChannelTagIsInItsGroupAndAtTheTopLevelInTheRowsOrder) {
  auto config = std::make_unique<RecorderConfiguration>();
  config->modelCode = kCodeDx100;
  test::AddChannels(*config, 1, 2, false);
  const std::vector<Entry> tags = Generated(RecorderFamily::Dx, *config, kNameByNumber);
  const std::vector<std::string> alarms = NamesIn(tags, "Alarms");
  // The summaries of both channels, the levels of each, the setpoints of each, then the alarm
  // types of each: four numbers before four texts.
  ASSERT_EQ(alarms.size(), 2u + 8u + 8u + 16u);
  // With two channels the list falls into blocks: summaries at 0 and 1, levels at 2 to 9,
  // setpoints at 10 to 17 and alarm types at 18 to 33. A change in the order of the blocks moves
  // the indexes checked here.
  EXPECT_EQ(std::vector<std::string>(alarms.begin(), alarms.begin() + 3),
            (std::vector<std::string>{"CH01_Alarm", "CH02_Alarm", "CH01_Alarm1"}));
  EXPECT_EQ(alarms[10], "CH01_ASP1");
  // The alarm types start at 2 + 8 + 8 = 18. Each channel takes eight entries, numbers first, so
  // the texts of CH01 start at 22 and CH02 follows at 26.
  EXPECT_EQ(alarms[18], "CH01_AlarmType1_Num");
  EXPECT_EQ(alarms[22], "CH01_AlarmType1_String");
  EXPECT_EQ(alarms[26], "CH02_AlarmType1_Num");
  for (const std::string group : {"PV", "Alarms", "Units", "Scales", "Tags", "Status", "Precision"}) {
    for (const Entry& e : tags) {
      if (e.group != group) continue;
      // The empty group stands for the device's top level. The lookup there is by name alone, so a
      // tag's name has to carry its channel and item, as CH01_ASP1 does.
      const Entry* twin = Find(tags, "", e.name);
      ASSERT_NE(twin, nullptr) << e.name;
      EXPECT_EQ(twin->address, e.address);
      EXPECT_EQ(twin->description, e.description);
    }
  }
  const Entry* setpoint = Find(tags, "Alarms", "CH02_ASP3");
  ASSERT_NE(setpoint, nullptr);
  // Names join channel and item with an underscore, addresses with a dot; the alarm type's address
  // below has two dots, one before its form.
  EXPECT_EQ(setpoint->address, "CH02.ASP3");
  EXPECT_EQ(setpoint->description, "Alarm Setpoint 3 for Channel 02");
  EXPECT_EQ(setpoint->access, 1u);
  const Entry* type = Find(tags, "Alarms", "CH01_AlarmType4_String");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->address, "CH01.AlarmType4.String");
  EXPECT_EQ(type->type, DATATYPE_STRING);
  const Entry* unit = Find(tags, "Units", "CH01_unit");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->respect, 0u);
  // The address is spelled with a small h although the tag's name has CH, and the comparison
  // regards case.
  EXPECT_EQ(Find(tags, "", "CH_Low")->address, "Ch.Low");
  // No math option: no math items.
  EXPECT_EQ(Find(tags, "", "MathControl"), nullptr);
}

TEST(DxGenerationTest, TheNamingModesNameChannelsByTheirTagsWhereTheyFit) {
  struct Case {
    const char* tag;
    int mode;
    const char* name;
  };
  // By tag, a space becomes an underscore, but a dot, a hyphen or a leading underscore makes the
  // channel fall back to its number. The enhanced mode also turns a dot or an at sign into an
  // underscore and keeps the hyphen, so A@B-C gives A_B-C; a leading underscore still falls back.
  const Case cases[] = {
      {"TANK 1", kNameByTag, "TANK_1"},       {"TANK 1", kNameByNumber, "CH01"}, {"T.1", kNameByTag, "CH01"},
      {"T.1", kNameByTagEnhanced, "T_1"},     {"_X", kNameByTag, "CH01"},        {"_X", kNameByTagEnhanced, "CH01"},
      {"A@B-C", kNameByTagEnhanced, "A_B-C"}, {"A-B", kNameByTag, "CH01"},
  };
  for (const Case& c : cases) {
    // Each case needs a configuration of its own, because the generation writes the rewritten tag
    // back into it.
    auto config = std::make_unique<RecorderConfiguration>();
    test::AddChannels(*config, 1, 1, false);
    // Channels are indexed by their number, so element 1 is CH01.
    config->channels[1].tag = c.tag;
    const std::vector<Entry> tags = Generated(RecorderFamily::Dx, *config, c.mode);
    SCOPED_TRACE(std::string(c.tag) + " in mode " + std::to_string(c.mode));
    ASSERT_NE(Find(tags, "PV", c.name), nullptr);
    const Entry* alarm = Find(tags, "Alarms", std::string(c.name) + "_Alarm");
    ASSERT_NE(alarm, nullptr);
    // The address names the channel by its number whatever the name.
    EXPECT_EQ(alarm->address, "CH01.Alarm");
    EXPECT_EQ(Find(tags, "PV", c.name)->address, "CH01");
  }
  // The tag item shows the name as the generation rewrote it.
  auto config = std::make_unique<RecorderConfiguration>();
  test::AddChannels(*config, 1, 1, false);
  config->channels[1].tag = "TANK 1";
  // The returned tags are dropped on purpose: what counts is the change to the configuration
  // passed in.
  Generated(RecorderFamily::Dx, *config, kNameByTag);
  EXPECT_EQ(config->channels[1].tag, "TANK_1");
}

TEST(DxGenerationTest, ADx2010HasItsMessagesAndTheLargeFamilysCommunicationData) {
  auto config = std::make_unique<RecorderConfiguration>();
  config->modelCode = kCodeDx2000;
  config->mathOption = true;
  test::AddChannels(*config, 1, 10, false);
  test::AddChannels(*config, 101, 160, true);
  const std::vector<Entry> tags = Generated(RecorderFamily::Dx, *config, kNameByNumber);
  EXPECT_EQ(test::CountPrefixed(tags, "Messages", "SG"), 100);
  EXPECT_EQ(test::CountPrefixed(tags, "Messages", "MS"), 100);
  // 36 groups of 10 messages each. In BJ36_10 the group comes first and the message second.
  EXPECT_EQ(test::CountPrefixed(tags, "Messages", "BJ"), 360);
  const Entry* last = Find(tags, "Messages", "BJ36_10");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->address, "BJ36.10");
  EXPECT_EQ(last->description, "Write arbitrary message 10 to group 36");
  EXPECT_EQ(Find(tags, "Messages", "BJ1_1")->address, "BJ1.1");
  // Math channels from 101: communication data 1 to 60.
  EXPECT_NE(Find(tags, "", "CD01"), nullptr);
  // Math channels 101 to 160 give 60 communication data, so CD60 is the last.
  EXPECT_NE(Find(tags, "", "CD60"), nullptr);
  EXPECT_EQ(Find(tags, "", "CD61"), nullptr);
  EXPECT_NE(Find(tags, "PV", "CH160"), nullptr);
}

TEST(DxGenerationTest, ExpandableInputsThatAreOnFollowAndTheirValuesAreWritable) {
  auto config = std::make_unique<RecorderConfiguration>();
  config->modelCode = kCodeDx2000;
  test::AddChannels(*config, 1, 2, false);
  config->expandable = true;
  for (const int channel : {201, 202, 203}) {
    // An expandable channel takes both steps here: its record gets its number and the external
    // range is told of it.
    config->channels[channel].number = channel;
    config->external.Note(channel);
  }
  // Switching off the middle of three channels shows that the generation skips it and still goes
  // on to 203.
  config->channels[202].inputOff = true;
  const std::vector<Entry> tags = Generated(RecorderFamily::Dx, *config, kNameByNumber);
  EXPECT_EQ(NamesIn(tags, "PV"), (std::vector<std::string>{"CH01", "CH02", "CH201", "CH203"}));
  // The value of a built-in input is read only (0), that of an expandable input writable (1).
  EXPECT_EQ(Find(tags, "PV", "CH01")->access, 0u);
  EXPECT_EQ(Find(tags, "PV", "CH201")->access, 1u);
  EXPECT_NE(Find(tags, "", "CHE_High"), nullptr);
  EXPECT_EQ(Find(tags, "", "CHE_Low")->address, "CHE.Low");
}

TEST(DxGenerationTest, ValueTagsOfTheFirstThirtyChannelsCarryTheirRangeUnscaled) {
  auto config = Dx112();
  ChannelRecord& first = config->channels[1];
  first.rawLow = -200;
  first.rawHigh = 200;
  first.lowScale = -2;
  first.highScale = 2;
  first.unit = "V";
  const std::vector<Entry> tags = Generated(RecorderFamily::Dx, *config, kNameByNumber);
  const GeneratedTagEntry& value = Find(tags, "PV", "CH01")->all;
  // The entry carries both ranges, -200 to 200 raw and -2 to 2 scaled, while scaling type 0 leaves
  // the value itself unscaled.
  EXPECT_EQ(value.scalingType, 0u);
  EXPECT_EQ(value.scaledDataType, DATATYPE_DOUBLE);
  EXPECT_EQ(value.rawLow, -200);
  EXPECT_EQ(value.scaledHigh, 2);
  EXPECT_EQ(test::Utf8(value.units), "V");
  // CH31 is only the 13th value tag of this configuration, yet it gets no range type: the limit of
  // thirty does not count positions in the list.
  EXPECT_EQ(Find(tags, "PV", "CH31")->all.scaledDataType, DATATYPE_DEFAULT);
}

}  // namespace
}  // namespace nx::yokogawa::recorder
