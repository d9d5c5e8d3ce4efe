// The CX driver's generated tags by table: a CX2020 with math channels and every digital unit,
// the internal switches of a CX1006, channels named by the recorder's tags, internal and
// external loops with a loop the recorder did not report, and the loop limits of models
// without loops.
#include "drivers/yokogawa/yk_cx_eth/generation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/yokogawa/common/recorder/tests/generation_support.h"
#include "drivers/yokogawa/common/recorder/tests/narrow.h"
#include "drivers/yokogawa/yk_cx_eth/addresses.h"
#include "platform/text/utf.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

using recorder::test::CountPrefixed;
using recorder::test::Entry;
using recorder::test::Find;
using recorder::test::NamesIn;

// Makes the channels first to last, both included, look reported: each gets its own number as its
// index does, and Take brings it into the range of measuring or math channels. A test that sets
// only one of the two would describe a different recorder.
void AddChannels(DeviceData& data, int first, int last, bool math) {
  for (int channel = first; channel <= last; ++channel) {
    data.channels[static_cast<std::size_t>(channel)].number = channel;
    (math ? data.math : data.measuring).Take(channel);
  }
}

// The loop's own number and the range kept by Take are separate marks of presence, so a test can
// undo one and leave the other, as the test of the reported loops does with loop 2.
void AddLoops(DeviceData& data, int first, int last, bool external) {
  for (int loop = first; loop <= last; ++loop) {
    data.Loop(loop, external)->number = loop;
    (external ? data.external : data.internal).Take(loop);
  }
}

// The number of switches is passed in by the test and does not come from the data, so each caller
// must give the count that suits its model: 36 or 18 here, or 0 where switches do not matter.
std::vector<Entry> Generated(const DeviceData& data, int switches, int namingMode = recorder::kNameByNumber) {
  CTagDatabaseContainer container(64);
  kit::TagBuilder builder(container);
  GenerateCxTags(data, switches, namingMode, builder);
  return recorder::test::EntriesOf(container);
}

// Expands inclusive ranges in the order given, so that {{1, 20}, {31, 60}} with "CH%02d" gives 50
// names, CH20 followed directly by CH31. The results are compared as whole vectors, which checks
// the order of the tags and the absence of extra ones too. The format must take exactly one int.
std::vector<std::string> Numbered(const char* format, std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<std::string> names;
  for (const auto& [first, last] : ranges) {
    for (int n = first; n <= last; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, format, n);
      names.emplace_back(name);
    }
  }
  return names;
}

// The value 0x17 sets bits 0, 1, 2 and 4 of the units. Bit 0 alone gives points 1 to 6, as the
// CX1006 test shows; together the four give the blocks at 1, 101 and 201 and the twelve relays.
TEST(CxGeneration, ACx2020WithMathAndEveryDigitalUnit) {
  DeviceData data;
  data.mathOption = true;
  AddChannels(data, 1, 20, false);
  AddChannels(data, 31, 60, true);
  data.digital.units = 0x17;
  const std::vector<Entry> entries = Generated(data, 36);
  EXPECT_EQ(NamesIn(entries, "PV"), Numbered("CH%02d", {{1, 20}, {31, 60}}));
  std::vector<std::string> inputs = Numbered("DI%03d", {{1, 6}, {101, 106}, {201, 206}});
  // Relays share the group with the digital inputs and come after them, so they are appended and
  // not sorted in.
  for (const std::string& relay : Numbered("RI%03d", {{1, 12}})) inputs.push_back(relay);
  EXPECT_EQ(NamesIn(entries, "Digital Inputs"), inputs);
  std::vector<std::string> outputs = Numbered("DO%03d", {{1, 6}, {101, 106}, {201, 206}});
  for (const std::string& relay : Numbered("RO%03d", {{1, 12}})) outputs.push_back(relay);
  EXPECT_EQ(NamesIn(entries, "Digital Outputs"), outputs);
  EXPECT_EQ(NamesIn(entries, "Internal Switch"), Numbered("SW%03d", {{1, 36}}));
  // A communication datum is numbered from the first math channel: CD01 belongs to channel 31 and
  // CD30 to channel 60. CD31 would need channel 61, so its absence pins the upper end.
  const Entry* cd01 = Find(entries, "", "CD01");
  ASSERT_NE(cd01, nullptr);
  EXPECT_EQ(cd01->description, "Math communication data 31");
  EXPECT_EQ(cd01->type, DATATYPE_FLOAT);
  ASSERT_NE(Find(entries, "", "CD30"), nullptr);
  EXPECT_EQ(Find(entries, "", "CD30")->description, "Math communication data 60");
  EXPECT_EQ(Find(entries, "", "CD31"), nullptr);
  const Entry* do101 = Find(entries, "Digital Outputs", "DO101");
  ASSERT_NE(do101, nullptr);
  EXPECT_EQ(do101->access, 1u);
  EXPECT_EQ(do101->description, "Digital output 101");
  EXPECT_EQ(Find(entries, "", "DO101"), nullptr) << "digital points are in their group only";
  EXPECT_EQ(CountPrefixed(entries, "PID", ""), 0) << "no loops";
  const Entry* alarm = Find(entries, "Alarms", "CH01_Alarm");
  ASSERT_NE(alarm, nullptr);
  EXPECT_EQ(alarm->type, DATATYPE_DWORD);
}

// With only bit 0 of the units set, the groups must stop at point 6, without the blocks at 101 and
// 201 or the relays.
TEST(CxGeneration, ACx1006HasEighteenSwitchesAndOnlyTheUnitsPresent) {
  DeviceData data;
  AddChannels(data, 1, 6, false);
  data.digital.units = 0x01;
  const std::vector<Entry> entries = Generated(data, 18);
  EXPECT_EQ(NamesIn(entries, "Internal Switch"), Numbered("SW%03d", {{1, 18}}));
  EXPECT_EQ(NamesIn(entries, "Digital Inputs"), Numbered("DI%03d", {{1, 6}}));
  EXPECT_EQ(Find(entries, "", "MathControl"), nullptr) << "no math option";
  for (const char* limit : {"LP_High", "LP_Low", "LPE_High", "LPE_Low", "CH_High", "CH_Low"}) {
    EXPECT_NE(Find(entries, "", limit), nullptr) << limit << ": also on models without loops";
  }
  EXPECT_EQ(Find(entries, "", "LPE_Low")->address, "LPE.Low");
  // The tag is named CH_Low but its address is spelled "Ch.Low", so the address cannot be formed
  // from the name by changing the underscore to a dot.
  EXPECT_EQ(Find(entries, "", "CH_Low")->address, "Ch.Low");
}

// Three outcomes of naming by tag: "T 01" has its space replaced and becomes T_01, "TANK-1" is
// kept with its hyphen, and "_T01", which begins with an underscore, is dropped for the number
// name CH03.
TEST(CxGeneration, TheRecordersTagsNameChannelsWhereTheyAreFit) {
  DeviceData data;
  AddChannels(data, 1, 3, false);
  data.channels[1].tag = "T 01";
  data.channels[2].tag = "TANK-1";
  data.channels[3].tag = "_T01";
  const std::vector<Entry> entries = Generated(data, 0, recorder::kNameByTag);
  EXPECT_EQ(NamesIn(entries, "PV"), (std::vector<std::string>{"T_01", "TANK-1", "CH03"}));
  const Entry* pv = Find(entries, "PV", "T_01");
  ASSERT_NE(pv, nullptr);
  // The tag changes only the name. The address stays numeric, so renaming a channel on the
  // recorder does not alter what is read.
  EXPECT_EQ(pv->address, "CH01");
  const Entry* alarm = Find(entries, "Alarms", "T_01_Alarm");
  ASSERT_NE(alarm, nullptr);
  EXPECT_EQ(alarm->address, "CH01.Alarm");
  EXPECT_NE(Find(entries, "", "T_01"), nullptr) << "also at the top level";
  EXPECT_EQ(NamesIn(Generated(data, 0), "PV"), (std::vector<std::string>{"CH01", "CH02", "CH03"}))
      << "by number in the other mode";
}

TEST(CxGeneration, LoopsTheRecorderReported) {
  DeviceData data;
  AddChannels(data, 1, 2, false);
  AddLoops(data, 1, 2, false);
  // The internal range still ends at 2, so the generator has to look at each loop's number and
  // cannot rely on the range alone.
  data.loops[2].number = -1;  // loop 2 in the range but not reported
  AddLoops(data, 1, 1, true);
  // Only the set point gets a tag. Names built from it start with HT_1, while the loop's process
  // value, PID items and alarms keep LP01.
  data.loops[1].items[kSp].tag = "HT 1";
  const std::vector<Entry> entries = Generated(data, 36, recorder::kNameByTag);
  const std::vector<std::string> pv = NamesIn(entries, "PV");
  // Taking five elements requires at least that many PV entries; they show channels first, then
  // the loop's process value, its set point and the set point of PID number 1.
  const std::vector<std::string> head(pv.begin(), pv.begin() + 5);
  EXPECT_EQ(head, (std::vector<std::string>{"CH01", "CH02", "LP01", "HT_1", "HT_1_1"}));
  const Entry* sp8 = Find(entries, "PV", "HT_1_8");
  ASSERT_NE(sp8, nullptr);
  EXPECT_EQ(sp8->address, "LP01.SP.8");
  EXPECT_EQ(sp8->description, "Setpoint value of PID 8 for Loop LP01");
  const Entry* num = Find(entries, "PV", "HT_1_Num");
  ASSERT_NE(num, nullptr);
  EXPECT_EQ(num->address, "LP01.SP.Num");
  EXPECT_EQ(num->type, DATATYPE_SHORT);
  const Entry* external = Find(entries, "PV", "LPE01_OUT");
  ASSERT_NE(external, nullptr);
  EXPECT_EQ(external->access, 0u);
  const Entry* p3 = Find(entries, "PID", "LP01_PID_P_3");
  ASSERT_NE(p3, nullptr);
  EXPECT_EQ(p3->address, "LP01.PID.P.3");
  EXPECT_NE(Find(entries, "Alarms", "LP01_ASP2_8"), nullptr);
  EXPECT_EQ(Find(entries, "Alarms", "LPE01_ASP1"), nullptr) << "no alarm set points of external loops";
  const Entry* unit = Find(entries, "Units", "HT_1_unit");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->address, "LP01.SP.unit");
  EXPECT_EQ(unit->description, "Unit String of Loop LP01.SP");
  const Entry* rur = Find(entries, "", "LP01_RUR");
  ASSERT_NE(rur, nullptr);
  EXPECT_EQ(rur->address, "LP01.RUR");
  for (const Entry& e : entries) {
    EXPECT_EQ(e.address.find("LP02"), std::string::npos) << e.group << "/" << e.name << ": loop 2 was not reported";
  }
  EXPECT_EQ(CountPrefixed(entries, "PID", "LPE"), 0);
}

// Holds the generator and the address check to each other: a tag that is generated but refused by
// the check could not be used. Index 9 is the CX2620, as the module test confirms by name.
TEST(CxGeneration, EveryGeneratedAddressChecksOnItsModel) {
  DeviceData data;
  data.mathOption = true;
  AddChannels(data, 1, 20, false);
  AddChannels(data, 31, 60, true);
  AddLoops(data, 1, 6, false);
  AddLoops(data, 1, 16, true);
  data.digital.units = 0x17;
  constexpr int CX2620 = 9;
  const std::vector<Entry> entries = Generated(data, 36);
  // Without a lower bound the loop below would also pass on an empty or badly shortened list.
  EXPECT_GT(entries.size(), 3000u);
  for (const Entry& e : entries) {
    // Type and access are set anew for each entry, so nothing from one check can carry over into
    // the next.
    int type = e.type;
    int access = static_cast<int>(e.access);
    CxAddress address;
    const std::u16string text = text::Utf8ToUtf16(e.address);
    EXPECT_EQ(CheckCxAddress(CX2620, text, type, access, address), kAddressValid) << e.group << "/" << e.address;
  }
}

}  // namespace
}  // namespace nx::yokogawa::yk_cx_eth
