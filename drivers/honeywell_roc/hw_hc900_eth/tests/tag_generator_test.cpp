// The generated tags of loops, variables, signal tags and programmers: their groups, names,
// registers, types and access in the controller's standard map, and a whole device's run with
// its export files.
#include "drivers/honeywell_roc/hw_hc900_eth/generation/tag_generator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "drivers/honeywell_roc/hw_hc900_eth/generation/device_generation.h"
#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace nx::hc900 {
namespace {

// The length is passed explicitly, so the view covers the CString's whole text without a search
// for a terminator; the result is a copy that outlives `text`.
std::string Narrow(const CString& text) {
  return text::Utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

// Each instance owns an empty tag container with a builder and generator on it, so runs within one
// test don't mix. Tests call `generator` first and then query; the queries read the container
// afresh each time, so tags added between two queries show up in the second.
class Generated {
 public:
  CHc900TagGenerator generator{m_builder};

  // Copies the entries out in container order. Tests that look at back() or at fixed indexes rely
  // on that being the order in which the generator added them.
  std::vector<GeneratedTagEntry> Tags() const {
    std::vector<GeneratedTagEntry> tags(static_cast<std::size_t>(m_container.GetCount()));
    for (int i = 0; i < m_container.GetCount(); ++i) m_container.GetTag(i, tags[static_cast<std::size_t>(i)]);
    return tags;
  }
  // How many tags each group got.
  std::map<std::string, int> Groups() const {
    std::map<std::string, int> groups;
    // A group without tags has no key here, so tests probe absence with count(), while at() throws
    // on a missing group and fails the test.
    for (const GeneratedTagEntry& tag : Tags()) ++groups[Narrow(tag.groupPath)];
    return groups;
  }
  // The tag of that group and name.
  GeneratedTagEntry Tag(const std::string& group, const std::string& name) const {
    // The loop runs over a temporary copy of the tags, so the match has to be returned by value.
    // With duplicates the first one wins.
    for (const GeneratedTagEntry& tag : Tags()) {
      if (Narrow(tag.groupPath) == group && Narrow(tag.name) == name) return tag;
    }
    // The failure is recorded without ending the test; the empty entry returned next lets the
    // remaining expectations still run.
    ADD_FAILURE() << group << "\\" << name << " not generated";
    return {};
  }
  std::string Address(const std::string& group, const std::string& name) const {
    return Narrow(Tag(group, name).address);
  }

 private:
  // Must stay ahead of m_builder, which is constructed from it.
  CTagDatabaseContainer m_container{64};
  kit::TagBuilder m_builder{m_container};
};

// Checks both ends of the two register ranges that loops use, and that value, bit and status items
// get different types.
TEST(Hc900TagGenerator, LoopsTakeTheirItemsAtTheBaseOfTheirLoop) {
  Generated one;
  one.generator.AddLoopTags(1);
  EXPECT_EQ(one.Groups(), (std::map<std::string, int>{{"Loop_01", 33}}));
  const GeneratedTagEntry pv = one.Tag("Loop_01", "PV");
  EXPECT_EQ(Narrow(pv.address), "400065");
  EXPECT_EQ(Narrow(pv.description), "Process Value");
  EXPECT_EQ(pv.dataType, DATATYPE_FLOAT);
  EXPECT_EQ(pv.access, 0u);
  EXPECT_EQ(pv.scanRate, 500u);
  const GeneratedTagEntry autoState = one.Tag("Loop_01", "AutoState");
  EXPECT_EQ(Narrow(autoState.address), "400251.0");
  EXPECT_EQ(autoState.dataType, DATATYPE_BOOLEAN);
  EXPECT_EQ(autoState.access, 1u);
  EXPECT_EQ(one.Address("Loop_01", "LoopStatusLO"), "400255.5");
  EXPECT_EQ(one.Tag("Loop_01", "LoopStatusRegister").dataType, DATATYPE_WORD);
  // PercentCO is the last item of a loop; together with the count of 33 this pins the end of the
  // item list.
  EXPECT_EQ(Narrow(one.Tags().back().name), "PercentCO");

  Generated all;
  all.generator.AddLoopTags(32);
  EXPECT_EQ(all.Tags().size(), 32u * 33u);
  // Loops 1 to 24 lie 256 registers apart: 65 + 23 * 256 = 5953.
  EXPECT_EQ(all.Address("Loop_24", "PV"), "405953");
  // Loop 25 starts a second range instead of following loop 24, where the step alone would give
  // 6209. The step of 256 holds there too: loop 32 has its PV at 30785 + 7 * 256 = 32577, and
  // PercentCO lies 78 registers further, at 32655.
  EXPECT_EQ(all.Address("Loop_25", "PV"), "430785");
  EXPECT_EQ(all.Address("Loop_32", "PercentCO"), "432655");
}

// Each kind is written as one full pass of F names followed by one full pass of B names, not as
// pairs per number. The vector comparison therefore checks order as well as content.
TEST(Hc900TagGenerator, VariablesAndSignalTagsComeAsFloatsThenAsBooleansAtTheSameRegisters) {
  Generated run;
  run.generator.AddVariableTags(2);
  run.generator.AddSignalTags(1);
  std::vector<std::string> names;
  for (const GeneratedTagEntry& tag : run.Tags()) {
    names.push_back(Narrow(tag.groupPath) + "\\" + Narrow(tag.name) + " " + Narrow(tag.address) + " " +
                    Narrow(tag.description));
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Variables\\Variable_001F 406337 Variable #1 as analog data",
                       "Variables\\Variable_002F 406339 Variable #2 as analog data",
                       "Variables\\Variable_001B 406337 Variable #1 as digital data",
                       "Variables\\Variable_002B 406339 Variable #2 as digital data",
                       "SignalTags\\Signal_0001F 415201 Signal tag #1 as analog data",
                       "SignalTags\\Signal_0001B 415201 Signal tag #1 as digital data",
                   }));
  // Indexes follow the list above: 0 is the first variable as float, 2 the same variable as
  // Boolean, 4 the signal tag as float. Variables and signal tags differ in access.
  const std::vector<GeneratedTagEntry> tags = run.Tags();
  EXPECT_EQ(tags[0].dataType, DATATYPE_FLOAT);
  EXPECT_EQ(tags[2].dataType, DATATYPE_BOOLEAN);
  EXPECT_EQ(tags[0].access, 1u);
  EXPECT_EQ(tags[4].access, 0u);

  Generated most;
  most.generator.AddVariableTags(600);
  most.generator.AddSignalTags(4000);
  // Every variable takes two registers, the size of a 32-bit float: 6337 + 599 * 2 = 7535. Signal
  // tags advance the same way: 15201 + 3999 * 2 = 23199.
  EXPECT_EQ(most.Address("Variables", "Variable_600B"), "407535");
  EXPECT_EQ(most.Address("SignalTags", "Signal_4000F"), "423199");
}

// Programmers 1 to 4 and those from 5 on have separate bases for parameters, additional parameters
// and segments, so both sides of the boundary are checked.
TEST(Hc900TagGenerator, ProgrammersTakeTheLowerOrUpperPartOfTheMap) {
  Generated run;
  // Entry i holds the segment count of programmer i + 1; slots left out are zero. Programmer 1
  // gets two segments and programmer 5 gets one.
  std::array<std::int32_t, kProgrammerSlots> segments{2, 0, 0, 0, 1};
  run.generator.AddProgrammerTags(5, segments);
  const std::map<std::string, int> groups = run.Groups();
  EXPECT_EQ(groups.at("SetPointProg_1\\Parameters"), 35);
  EXPECT_EQ(groups.at("SetPointProg_1\\AdditionalParameters"), 18);
  EXPECT_EQ(groups.at("SetPointProg_1\\Segment_001"), 22);
  EXPECT_EQ(groups.at("SetPointProg_1\\Segment_002"), 22);
  // Two fixed groups for each of the five programmers, even those without segments, plus the 2 + 1
  // segment groups.
  EXPECT_EQ(groups.size(), 2u * 5u + 3u);
  EXPECT_EQ(run.Address("SetPointProg_1\\Parameters", "PrgmrOutput"), "407681");
  EXPECT_EQ(run.Address("SetPointProg_1\\Parameters", "StatusSoakRamp"), "407692.10");
  EXPECT_EQ(run.Address("SetPointProg_1\\AdditionalParameters", "ProgramNum"), "407937");
  EXPECT_EQ(run.Address("SetPointProg_1\\Segment_001", "GuaranteedSoakSegment"), "410241.0");
  EXPECT_EQ(run.Address("SetPointProg_1\\Segment_002", "TimeRate"), "410251");
  // Parameter blocks are 16 registers apart: 7681 + 3 * 16 = 7729.
  EXPECT_EQ(run.Address("SetPointProg_4\\Parameters", "PrgmrOutput"), "407729");
  EXPECT_EQ(run.Address("SetPointProg_5\\Parameters", "PrgmrOutput"), "432769");
  // The distance between the two parameter groups is not the same in both ranges: 7937 - 7681 =
  // 256 for programmer 1, but 32881 - 32769 = 112 for programmer 5.
  EXPECT_EQ(run.Address("SetPointProg_5\\AdditionalParameters", "ProgramNum"), "432881");
  EXPECT_EQ(run.Address("SetPointProg_5\\Segment_001", "GuaranteedSoakSegment"), "433281.0");
  EXPECT_EQ(run.Tag("SetPointProg_5\\Parameters", "Run").dataType, DATATYPE_SHORT);
}

// Zero and negative counts add nothing, and counts above a maximum are cut to it rather than
// refused.
TEST(Hc900TagGenerator, CountsOutsideWhatThePagesAllowGenerateNothingOrTheLimit) {
  Generated none;
  none.generator.AddLoopTags(0);
  none.generator.AddVariableTags(-4);
  none.generator.AddSignalTags(0);
  // The programmer count decides alone: with none, the segment counts are ignored, even though
  // they are valid.
  none.generator.AddProgrammerTags(0, {9, 9, 9, 9, 9, 9, 9, 9});
  EXPECT_TRUE(none.Tags().empty());

  Generated over;
  over.generator.AddLoopTags(40);
  // Nine programmers are cut to eight and 60 segments to 50; the array has no ninth entry to read.
  over.generator.AddProgrammerTags(9, {60, 0, 0, 0, 0, 0, 0, 0});
  const std::map<std::string, int> groups = over.Groups();
  EXPECT_EQ(groups.count("Loop_32"), 1u);
  EXPECT_EQ(groups.count("Loop_33"), 0u);
  EXPECT_EQ(groups.count("SetPointProg_8\\Parameters"), 1u);
  EXPECT_EQ(groups.count("SetPointProg_9\\Parameters"), 0u);
  EXPECT_EQ(groups.count("SetPointProg_1\\Segment_050"), 1u);
  EXPECT_EQ(groups.count("SetPointProg_1\\Segment_051"), 0u);
}

TEST(Hc900DeviceGeneration, ImportedTagsComeFirstAndAnUnreadableFileLeavesTheGeneratedOnes) {
  TempFolder folder;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before generation opens it. Binary mode keeps the \r\n line ends as written.
  std::ofstream(folder.Os("vars.csv"), std::ios::binary)
      << "Hex Addr,Dec Addr,Tag Name,Description,Type,#,Data Type,Decimal Places,Tag Type,Access\r\n"
         "18C1,6337,Flow,Flow rate,Variable,1,Float 32,2,Analog,R/W\r\n";
  CHc900DeviceSettings settings(nullptr, nullptr);
  Hc900Settings s = settings.Get();
  s.loops = 1;
  s.variables = 1;
  // The same file is listed twice around a missing one, which shows that a failed import doesn't
  // stop the later files and that a repeated tag is not added again.
  s.importFiles = {folder.Wide("vars.csv"), folder.Wide("missing.csv"), folder.Wide("vars.csv")};
  settings.Set(s);

  CTagDatabaseContainer container(16);
  std::vector<UINT> logged;
  GenerateDeviceTags(container, settings, [&logged](UINT id, const std::u16string&) { logged.push_back(id); });
  // One imported tag although its file is read twice, 33 loop items, and one variable as float and
  // Boolean. The assertion is fatal because the indexes below need a filled container.
  ASSERT_EQ(container.GetCount(), 1 + 33 + 2);
  GeneratedTagEntry first;
  container.GetTag(0, first);
  EXPECT_EQ(Narrow(first.groupPath), "UserDefinedVariables");
  EXPECT_EQ(Narrow(first.name), "Flow");
  GeneratedTagEntry last;
  container.GetTag(container.GetCount() - 1, last);
  EXPECT_EQ(Narrow(last.name), "Variable_001B");
  // The whole list is compared, so an extra, missing or reordered message fails the test.
  EXPECT_EQ(logged, (std::vector<UINT>{3502, 3502, 2517}));
}

}  // namespace
}  // namespace nx::hc900
