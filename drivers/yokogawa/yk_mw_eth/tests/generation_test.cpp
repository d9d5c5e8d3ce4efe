// The MW100 driver's generated tags by table: two universal input modules without math, math
// channels and their communication data, a digital output module, channels named by the unit's
// tags, the measuring channels' low limit, the scaling of the value tags only, and every
// generated address valid.
#include "drivers/yokogawa/yk_mw_eth/generation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/yokogawa/common/recorder/tag_generation.h"
#include "drivers/yokogawa/common/recorder/tests/generation_support.h"
#include "drivers/yokogawa/yk_mw_eth/addresses.h"
#include "platform/text/utf.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

using recorder::test::CountPrefixed;
using recorder::test::Entry;
using recorder::test::Find;
using recorder::test::NamesIn;

// The declaration order matters: u is a reference into owned, so owned must be built first. The
// unit lives on the heap and ends with this helper.
struct Unit {
  std::unique_ptr<mw::MwUnit> owned = std::make_unique<mw::MwUnit>();
  mw::MwUnit& u = *owned;

  // Gives the channels first to last, both included, the same unit and scaling, and notes each
  // number in the limits of its kind. Clearing a channel's number afterwards does not take it out
  // of those limits, which the digital output test relies on.
  void Configure(bool math, int first, int last) {
    for (int n = first; n <= last; ++n) {
      mw::MwChannel& c = *u.Channel(math, n);
      c.number = n;
      c.unit = "V";
      c.lowScale = -1;
      c.highScale = 1;
      c.rawLow = -100;
      c.rawHigh = 100;
      (math ? u.math : u.measuring).Note(n);
    }
  }
  // A slot stands for ten channel numbers: slot 0 covers 1 to 10, slot 2 covers 21 to 30.
  void Module(int slot, int kind) {
    u.slots[static_cast<std::size_t>(slot)] = {.module = 1, .kind = kind};
    // The flag is or-ed in, so an input module added after a digital output module does not clear
    // it.
    u.digitalOutputModule |= kind == mw::kDigitalOutputModule;
  }
};

// Runs the generator into a fresh container that ends with this call; the tests see only the
// entries read back from it, in the order NamesIn reports.
std::vector<Entry> Generated(const mw::MwUnit& unit, int namingMode = recorder::kNameByNumber) {
  CTagDatabaseContainer container(64);
  kit::TagBuilder builder(container);
  GenerateMwTags(unit, namingMode, builder);
  return recorder::test::EntriesOf(container);
}

// The format must take exactly one int and give at most 31 characters, since snprintf cuts longer
// names. "CH%03d" with 1 and 20 gives CH001 to CH020.
std::vector<std::string> Numbered(const char* format, int first, int last) {
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    names.push_back(name);
  }
  return names;
}

// Ties the generator to the address check: a tag the driver generates must also be accepted when
// it is loaded.
void ExpectValidAddresses(const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    // The check takes type and access by reference and may change them, so each entry starts with
    // its own copies. The generated type goes in, so the address is checked together with it.
    int type = e.type;
    int access = 0;
    MwAddress address;
    const std::u16string text = text::Utf8ToUtf16(e.address);
    EXPECT_EQ(CheckMwAddress(text, type, access, address), kAddressValid) << e.address;
  }
}

TEST(MwGeneration, TwoInputModulesWithoutMath) {
  Unit unit;
  unit.Module(0, 0);
  unit.Module(1, 0);
  unit.Configure(false, 1, 20);
  const std::vector<Entry> entries = Generated(unit.u);
  EXPECT_EQ(NamesIn(entries, "PV"), Numbered("CH%03d", 1, 20));
  // Seventeen per channel: the summary, four alarms, four set points, and four alarm types, each
  // as a number and as text.
  EXPECT_EQ(CountPrefixed(entries, "Alarms", "CH001_"), 1 + 4 + 4 + 8);
  EXPECT_EQ(CountPrefixed(entries, "Units", "CH"), 20);
  // Two per channel, the high and the low scale.
  EXPECT_EQ(CountPrefixed(entries, "Scales", "CH"), 40);
  EXPECT_EQ(CountPrefixed(entries, "Tags", "CH"), 20);
  EXPECT_EQ(CountPrefixed(entries, "Status", "CH"), 20);
  EXPECT_EQ(CountPrefixed(entries, "Precision", "CH"), 20);
  EXPECT_EQ(CountPrefixed(entries, "", "CHA"), 0);
  EXPECT_EQ(CountPrefixed(entries, "", "CD"), 0);
  EXPECT_EQ(Find(entries, "", "MathControl"), nullptr);
  const std::vector<std::string> unitItems{"Date",         "Time",    "Model",  "Hostname",   "IP",
                                           "SerialNumber", "CH_High", "CH_Low", "AlarmReset", "OperationCtrl",
                                           "ClearError",   "Command", "RESET",  "SetTime"};
  const std::vector<std::string> top = NamesIn(entries, "");
  // Only the last 14 names are compared, as the channels' own top-level tags come before them. The
  // order counts, and an extra item such as MathControl among them would fail the test.
  EXPECT_EQ(std::vector<std::string>(top.end() - static_cast<std::ptrdiff_t>(unitItems.size()), top.end()), unitItems);
  // The value tags carry the channel's scaling; nothing else does.
  const Entry* pv = Find(entries, "PV", "CH001");
  ASSERT_NE(pv, nullptr);
  EXPECT_EQ(pv->all.rawLow, -100);
  EXPECT_EQ(pv->all.scaledHigh, 1);
  EXPECT_EQ(recorder::test::Utf8(pv->all.units), "V");
  EXPECT_EQ(pv->description, "Process Value of Channel 001");
  for (const Entry& e : entries) {
    // Skips the value tags, in the PV group or at top level. CH001 is skipped there because its
    // name is its address; CH_Low is checked, as its address is Ch.Low.
    if (e.group == "PV" || (e.group.empty() && e.address == e.name && e.name.starts_with("CH0") &&
                            e.name.find('_') == std::string::npos)) {
      continue;
    }
    EXPECT_EQ(e.all.rawHigh, 0) << e.name;
    EXPECT_EQ(e.all.scaledHigh, 0) << e.name;
    EXPECT_TRUE(e.all.units.IsEmpty()) << e.name;
  }
  // The measuring channels' low limit resolves through its mixed-case prefix.
  const Entry* low = Find(entries, "", "CH_Low");
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->address, "Ch.Low");
  ExpectValidAddresses(entries);
}

TEST(MwGeneration, MathChannelsGetTheirTagsAndEveryCommunicationDatum) {
  Unit unit;
  unit.u.mathOption = true;
  unit.Configure(false, 1, 2);
  unit.Configure(true, 1, 10);
  const std::vector<Entry> entries = Generated(unit.u);
  const std::vector<std::string> pv = NamesIn(entries, "PV");
  ASSERT_EQ(pv.size(), 12u);
  // Two measuring channels come first, so index 2 is the first of the ten math channels.
  EXPECT_EQ(pv[2], "CHA001");
  EXPECT_EQ(Find(entries, "PV", "CHA010")->description, "Process Value of Math Channel A010");
  // All 300 communication data appear although only ten math channels are configured: the math
  // option decides, not the channels.
  EXPECT_EQ(CountPrefixed(entries, "", "CD"), 300);
  EXPECT_NE(Find(entries, "", "CD300"), nullptr);
  EXPECT_NE(Find(entries, "", "CHA_High"), nullptr);
  EXPECT_NE(Find(entries, "", "MathControl"), nullptr);
  ExpectValidAddresses(entries);
}

TEST(MwGeneration, ADigitalOutputModuleGetsItsOutputsAndScalesButNoUnitOrStatus) {
  Unit unit;
  unit.Module(0, 0);
  unit.Module(2, mw::kDigitalOutputModule);
  unit.Configure(false, 1, 25);
  // Takes the channels out of the configuration but leaves the measuring limits at 1 to 25.
  for (int n = 21; n <= 25; ++n) unit.u.Channel(false, n)->number = kNoChannel;
  const std::vector<Entry> entries = Generated(unit.u);
  // The outputs follow the module's slot, so CH026 to CH030 appear too although they lie above the
  // measuring limit.
  EXPECT_EQ(NamesIn(entries, "DO"), Numbered("CH%03d_DO", 21, 30));
  EXPECT_EQ(Find(entries, "DO", "CH021_DO")->address, "CH021.DO");
  // Channels 21 to 25 lie within the measuring range: scales and precision though not configured.
  EXPECT_NE(Find(entries, "Scales", "CH021_scale_Hi"), nullptr);
  EXPECT_NE(Find(entries, "Precision", "CH025_Precision"), nullptr);
  // Channel 26 is beyond the highest noted number, 25, so it gets no scales.
  EXPECT_EQ(Find(entries, "Scales", "CH026_scale_Hi"), nullptr);
  // Unit and status need a configured channel; lying within the limits is not enough.
  EXPECT_EQ(Find(entries, "Units", "CH021_unit"), nullptr);
  EXPECT_EQ(Find(entries, "Status", "CH021_status"), nullptr);
  ExpectValidAddresses(entries);
}

TEST(MwGeneration, NamingByTheUnitsTagsWorksOnACopy) {
  Unit unit;
  unit.Configure(false, 1, 3);
  // The dot becomes an underscore in the tag name. The other two texts, with a leading underscore
  // and with a hyphen, are not used, and those channels keep their numbered names.
  unit.u.Channel(false, 1)->tag = "FLOW.1";
  unit.u.Channel(false, 2)->tag = "_X";
  unit.u.Channel(false, 3)->tag = "A-B";
  const std::vector<Entry> entries = Generated(unit.u, recorder::kNameByTag);
  const Entry* flow = Find(entries, "PV", "FLOW_1");
  ASSERT_NE(flow, nullptr);
  // Only the name follows the unit's tag. The address keeps the channel number, otherwise the
  // address check would refuse it.
  EXPECT_EQ(flow->address, "CH001");
  EXPECT_EQ(Find(entries, "Alarms", "FLOW_1_Alarm")->address, "CH001.Alarm");
  EXPECT_EQ(Find(entries, "Alarms", "FLOW_1_ASP1")->address, "CH001.ASP1");
  EXPECT_NE(Find(entries, "PV", "CH002"), nullptr);
  EXPECT_NE(Find(entries, "PV", "CH003"), nullptr);
  // The cache keeps the text as the unit reported it.
  EXPECT_EQ(unit.u.Channel(false, 1)->tag, "FLOW.1");
}

}  // namespace
}  // namespace nx::yokogawa::yk_mw_eth
