/*
 * Runs TagGenerator over small data types held in memory and compares the leaves it produces, each
 * a group, a name, an address and a data type, with the expected ones. The fixture's Generate
 * builds a new container, builder and generator for one top-level tag, then reads the leaves back.
 * Settings and the number for shortened names live in the fixture, so within a test each call sees
 * what earlier lines changed. The log is shared by all the tests and must be emptied before its
 * lines are counted.
 */
#include "drivers/ab_pccc/cipnet/generation/tag_naming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/generation/logix_catalogue.h"
#include "drivers/ab_pccc/cipnet/tests/generated_tags.h"

namespace nx::cipnet {
namespace {

using Leaf = GeneratedLeaf;

std::vector<std::u16string> Logged() {
  std::vector<std::u16string> lines;
  for (const LoggedLine& line : RecordedLog::Lines()) lines.push_back(line.text);
  return lines;
}

class TagNaming : public ::testing::Test {
 protected:
  TagNaming() {
    // GoogleTest makes a new fixture for each test, but the recorded lines outlive it; without
    // this, one test's messages would be counted by the next.
    RecordedLog::Lines().clear();
    settings_.fromFile = true;
  }

  // The leaves of one top-level tag.
  std::vector<Leaf> Generate(std::u16string_view name, const LogixDataType& type, Dimensions dimensions = {},
                             std::u16string_view program = u"") {
    // The 64 is no cap on the leaves: tests below get 2000 and 2500 of them through this
    // container.
    CTagDatabaseContainer container(64);
    kit::TagBuilder builder(container);
    // The generator raises sequence_ itself, so the numbering goes on from one Generate to the
    // next although the generator is new each time.
    TagGenerator generator(settings_, builder, sequence_, kRecordingServices);
    generator.GenerateTag(generator.ScopeGroup(program, sequence_), name, type, u"", dimensions, program);
    return LeavesOf(container);
  }

  // The lookup's result is dereferenced unchecked, so pass only names that FindAtomicType knows.
  static const LogixDataType& Atomic(std::u16string_view name) { return *FindAtomicType(name); }

  TagGenerationSettings settings_;
  std::uint32_t sequence_ = 0;
};

TEST(TagNames, MadeFitForTheServer) {
  // A leading underscore gains a U. With true the text is a group path: colon and backslash stay,
  // and the underscore rule applies after the backslash too.
  EXPECT_EQ(MakeServerName(u"_Run", false), u"U_Run");
  EXPECT_EQ(MakeServerName(u"Local:1:I", false), u"Local_1_I");
  EXPECT_EQ(MakeServerName(u"Program:Main\\_Cnt", true), u"Program:Main\\U_Cnt");
  // Zero gives -1 rather than 1, and the count stops at 7, even for the ten digits of 4000000000.
  const std::pair<std::uint32_t, int> digits[] = {{0, -1},  {1, 1},      {9, 1},       {10, 2},
                                                  {100, 3}, {999999, 6}, {1000000, 7}, {4000000000u, 7}};
  for (const auto& [size, want] : digits) EXPECT_EQ(DigitCount(size), want) << size;
}

TEST_F(TagNaming, ArraysByHierarchyScopeAndLimit) {
  const LogixDataType& dint = Atomic(u"DINT");
  std::vector<Leaf> leaves = Generate(u"Arr", dint, {10});
  ASSERT_EQ(leaves.size(), 10u);
  // The padding follows the dimension's size, not its last index: 10 has two digits, so element 9
  // becomes Arr_09. The address is never padded.
  EXPECT_EQ(leaves[0], (Leaf{u"Global\\Arr_x", u"Arr_00", u"Arr[0]", DATATYPE_LONG}));
  EXPECT_EQ(leaves[9], (Leaf{u"Global\\Arr_x", u"Arr_09", u"Arr[9]", DATATYPE_LONG}));

  // Without expansion the elements get no group of their own. The global tag's name is padded,
  // Arr[03], while the program tag's is not, Arr[3].
  settings_.expanded = false;
  leaves = Generate(u"Arr", dint, {10});
  EXPECT_EQ(leaves[3], (Leaf{u"", u"Arr[03]", u"Arr[3]", DATATYPE_LONG}));
  leaves = Generate(u"Arr", dint, {10}, u"Main");
  EXPECT_EQ(leaves[3], (Leaf{u"Program:Main", u"Arr[3]", u"Program:Main.Arr[3]", DATATYPE_LONG}));

  settings_.expanded = true;
  settings_.elementLimit = 2000;
  leaves = Generate(u"Arr", dint, {5000});
  ASSERT_EQ(leaves.size(), 2000u);
  EXPECT_EQ(leaves.front().name, u"Arr_0000");
  EXPECT_EQ(leaves.back().name, u"Arr_1999");

  // The limit cuts each dimension to 50, giving 50 * 50 = 2500 leaves, but the padding still comes
  // from the full size of 100, hence three digits in 049.
  settings_.elementLimit = 50;
  leaves = Generate(u"Arr", dint, {100, 100});
  ASSERT_EQ(leaves.size(), 2500u);
  EXPECT_EQ(leaves.front(), (Leaf{u"Global\\Arr_x_y", u"Arr_000_000", u"Arr[0,0]", DATATYPE_LONG}));
  EXPECT_EQ(leaves.back().name, u"Arr_049_049");
  EXPECT_EQ(Generate(u"Cube", dint, {3, 3, 3}).size(), 27u) << "each dimension limited, not the product";
  EXPECT_TRUE(RecordedLog::Lines().empty());
}

TEST_F(TagNaming, LongNamesAreShortenedAndReported) {
  settings_.maxNameLength = 31;
  const std::u16string forty(40, u'A');
  std::vector<Leaf> leaves = Generate(forty, Atomic(u"DINT"));
  ASSERT_EQ(leaves.size(), 1u);
  // 26 characters kept plus a five-digit number make exactly 31; the address keeps all 40, since
  // the controller knows the tag by that name.
  EXPECT_EQ(leaves[0].name, std::u16string(26, u'A') + u"00000");
  EXPECT_EQ(leaves[0].address, forty);
  EXPECT_EQ(sequence_, 1u);
  EXPECT_EQ(Logged(), std::vector<std::u16string>{u"Database Error: Tag '" + forty +
                                                  u"' exceeds 31 characters.  Tag renamed to '" +
                                                  std::u16string(26, u'A') + u"00000'."});

  RecordedLog::Lines().clear();
  const std::u16string name29(29, u'B');
  leaves = Generate(name29, Atomic(u"DINT"), {10});
  EXPECT_EQ(leaves[0].group, u"Global\\" + name29 + u"_x") << "2 + 29 fits the group";
  // The element name would be 29 + 3 = 32 characters, so it is cut to 23 + 5 + 3 = 31, with the
  // index kept whole. The array uses one number and one log line, not one for each of its ten
  // elements.
  EXPECT_EQ(leaves[0].name, std::u16string(23, u'B') + u"00001_00");
  EXPECT_EQ(sequence_, 2u);
  ASSERT_EQ(RecordedLog::Lines().size(), 1u);
  EXPECT_NE(RecordedLog::Lines()[0].text.find(u"'" + name29 + u"_XX' exceed 31"), std::u16string::npos);

  settings_.expanded = false;
  RecordedLog::Lines().clear();
  Generate(name29, Atomic(u"DINT"), {10});
  EXPECT_NE(RecordedLog::Lines()[0].text.find(u"[XX]"), std::u16string::npos);

  EXPECT_EQ(Generate(u"_Run", Atomic(u"BOOL"))[0].name, u"U_Run");
}

TEST_F(TagNaming, ALongProgramGroupIsShortenedOncePerRun) {
  settings_.maxNameLength = 31;
  // One generator has to serve all the calls here; Generate would make a new one each time.
  CTagDatabaseContainer container(8);
  kit::TagBuilder builder(container);
  TagGenerator generator(settings_, builder, sequence_, kRecordingServices);
  const std::u16string program(30, u'P');
  const std::u16string group = generator.ScopeGroup(program, 7);
  // Prgm_ and 30 characters make 35, so 5 + 21 + 5 = 31 are used. The number is the argument 7,
  // yet sequence_ still goes up by one. The later call with 9 gets the same group back and logs
  // nothing.
  EXPECT_EQ(group, u"Prgm_" + std::u16string(21, u'P') + u"00007");
  EXPECT_EQ(generator.ScopeGroup(program, 9), group);
  EXPECT_EQ(generator.ScopeGroup(u"Main", 9), u"Prgm_Main");
  EXPECT_EQ(RecordedLog::Lines().size(), 1u);
  EXPECT_EQ(sequence_, 1u);
}

TEST_F(TagNaming, StructuresExpandIntoTheirMembers) {
  const StructCatalogue& catalogue = ImportCatalogue();
  std::vector<Leaf> leaves = Generate(u"T1", *catalogue.Find(u"TIMER"));
  std::vector<std::u16string> names;
  for (const Leaf& leaf : leaves) names.push_back(leaf.name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"DN", u"TT", u"EN", u"ACC", u"PRE"}));
  EXPECT_EQ(leaves[0], (Leaf{u"Global\\T1", u"DN", u"T1.DN", DATATYPE_BOOLEAN}));
  EXPECT_EQ(leaves[3].address, u"T1.ACC");

  leaves = Generate(u"S", *catalogue.Find(u"STRING"));
  ASSERT_EQ(leaves.size(), 2u);
  const Leaf data{u"Global\\S", u"DATA", u"S.DATA/82", DATATYPE_STRING};
  const Leaf length{u"Global\\S", u"LEN", u"S.LEN", DATATYPE_LONG};
  EXPECT_TRUE((leaves == std::vector<Leaf>{data, length}) || (leaves == std::vector<Leaf>{length, data}));
  // The element limit also caps a string's length, so the 82 in the address drops to 50.
  settings_.elementLimit = 50;
  for (const Leaf& leaf : Generate(u"S", *catalogue.Find(u"STRING"))) {
    if (leaf.name == u"DATA") {
      EXPECT_EQ(leaf.address, u"S.DATA/50");
    }
  }
}

TEST_F(TagNaming, GroupsStopAtSevenLevels) {
  // Level9 holds a Level8, which holds ... a Level1, which holds a DINT.
  LogixDataType dictionary;
  // Each round wraps the previous type in a new one, so inner ends at Level9. The dictionary owns
  // these types and must outlive every use of inner.
  const LogixDataType* inner = &Atomic(u"DINT");
  for (int level = 1; level <= 9; ++level) {
    const std::u16string name = u"Level" + std::u16string(1, static_cast<char16_t>(u'0' + level));
    LogixDataType& type = *dictionary.OwnType(dictionary.FindOrAddType(name));
    type.AddMember(*inner, u"M" + std::u16string(1, static_cast<char16_t>(u'0' + level)));
    inner = &type;
  }
  const std::vector<Leaf> leaves = Generate(u"Deep", *inner);
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0].address, u"Deep.M9.M8.M7.M6.M5.M4.M3.M2.M1");
  // Six backslashes separate seven levels. Only the groups are limited; the address still names
  // all nine members.
  EXPECT_EQ(std::count(leaves[0].group.begin(), leaves[0].group.end(), u'\\'), 6) << leaves[0].group.size();

  settings_.expanded = false;
  const Leaf condensed = Generate(u"Deep", *inner)[0];
  // With no Global group in front, the members reach one level deeper before the rest, M4, M3 and
  // M2, are joined by underscores in the seventh.
  EXPECT_EQ(condensed.group, u"Deep\\M9\\M8\\M7\\M6\\M5\\M4_M3_M2");
  EXPECT_EQ(condensed.name, u"M1");
}

}  // namespace
}  // namespace nx::cipnet
