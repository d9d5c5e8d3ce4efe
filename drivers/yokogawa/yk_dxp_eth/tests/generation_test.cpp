// The DXP driver's generated tags from a device's configuration: the measuring and math
// channels, the communication data of a device with the math option and none without, the
// naming by the recorder's tag strings, and channels the recorder did not report left out.
#include <gtest/gtest.h>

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

TEST(DxpGenerationTest, ADx100PWithMathHasItsChannelsAndCommunicationData) {
  auto config = std::make_unique<RecorderConfiguration>();
  config->modelCode = 0;
  config->mathOption = true;
  test::AddChannels(*config, 1, 12, false);
  test::AddChannels(*config, 31, 42, true);
  const std::vector<Entry> tags = Generated(RecorderFamily::Dxp, *config, kNameByNumber);
  const std::vector<std::string> pv = NamesIn(tags, "PV");
  ASSERT_EQ(pv.size(), 24u);
  EXPECT_EQ(pv[12], "CH31");
  for (int n = 1; n <= 12; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "CD%02d", n);
    const Entry* cd = Find(tags, "", name);
    ASSERT_NE(cd, nullptr) << name;
    EXPECT_EQ(cd->description, "Math communication data " + std::to_string(n + 30));
  }
  for (const char* item : {"CHA_High", "CHA_Low", "MathControl", "SetTime", "RESET", "Command"}) {
    EXPECT_NE(Find(tags, "", item), nullptr) << item;
  }
  // None of the DX's alarm types, expandable inputs, messages or operation modes.
  for (const char* item : {"CH01_AlarmType1_Num", "Opmode_normal", "CHE_High"}) {
    EXPECT_EQ(Find(tags, "", item), nullptr) << item;
  }
  EXPECT_EQ(test::CountPrefixed(tags, "Alarms", "CH01_"), 1 + 4 + 4);
}

TEST(DxpGenerationTest, WithoutTheMathOptionThereAreNoMathItems) {
  auto config = std::make_unique<RecorderConfiguration>();
  test::AddChannels(*config, 1, 4, false);
  config->math = {.high = 0, .low = 0};
  const std::vector<Entry> tags = Generated(RecorderFamily::Dxp, *config, kNameByNumber);
  for (const char* item : {"CHA_High", "CHA_Low", "MathControl", "CD01"}) {
    EXPECT_EQ(Find(tags, "", item), nullptr) << item;
  }
  EXPECT_EQ(NamesIn(tags, "PV").size(), 4u);
}

TEST(DxpGenerationTest, TagStringsNameChannelsWhereTheirFirstCharactersFit) {
  struct Case {
    const char* tag;
    const char* name;
  };
  for (const Case& c : {Case{"FLOW1", "FLOW1"}, Case{"_FLOW", "CH01"}, Case{"FL W", "CH01"}, Case{"FLOW 1", "FLOW 1"},
                        Case{"", "CH01"}}) {
    auto config = std::make_unique<RecorderConfiguration>();
    test::AddChannels(*config, 1, 1, false);
    config->channels[1].tag = c.tag;
    const std::vector<Entry> tags = Generated(RecorderFamily::Dxp, *config, kNameByTag);
    SCOPED_TRACE(c.tag);
    ASSERT_NE(Find(tags, "PV", c.name), nullptr);
    EXPECT_EQ(Find(tags, "PV", c.name)->address, "CH01");
    const Entry* alarm = Find(tags, "Alarms", std::string(c.name) + "_Alarm");
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->address, "CH01.Alarm");
    const Entry* setpoint = Find(tags, "Alarms", std::string(c.name) + "_ASP1");
    ASSERT_NE(setpoint, nullptr);
    EXPECT_EQ(setpoint->address, "CH01.ASP1");
    // The DXP leaves the tag string as the recorder gave it.
    EXPECT_EQ(config->channels[1].tag, c.tag);
  }
}

TEST(DxpGenerationTest, AChannelTheRecorderDidNotReportHasNoTags) {
  auto config = std::make_unique<RecorderConfiguration>();
  test::AddChannels(*config, 1, 3, false);
  config->channels[2].number = kNoChannel;
  const std::vector<Entry> tags = Generated(RecorderFamily::Dxp, *config, kNameByNumber);
  for (const Entry& e : tags) EXPECT_EQ(e.address.find("CH02"), std::string::npos) << e.name;
  EXPECT_EQ(NamesIn(tags, "PV"), (std::vector<std::string>{"CH01", "CH03"}));
}

}  // namespace
}  // namespace nx::yokogawa::recorder
