/*
 * Checks which edits of the macro lists are accepted. An edit goes through a confirm call that
 * takes the lists, the number of the macro being edited and its new contents; a refused edit is
 * expected to leave the lists alone and may report the limit it broke. Links take their length,
 * type and source from the read macro that triggers them, so an edit of that macro is also judged
 * by its links.
 */
#include "drivers/ti505/hiunet/macro_edits.h"

#include <gtest/gtest.h>

#include "drivers/ti505/common/addressing/tiway_memory_types.h"

namespace nx::ti505 {
namespace {

std::uint32_t TypeOf(std::u16string_view name) {
  return static_cast<std::uint32_t>(TiwayMemoryTypeNumber(*FindTiwayMemoryType(name)));
}

// The count includes both ends, so 1 to 10 gives 10. With the end before the start it wraps as
// unsigned arithmetic, which the reversed range 10 to 5 below relies on being harmless to build.
TiwayMacro Read(std::uint32_t number, std::u16string_view type, std::uint32_t start, std::uint32_t end) {
  return {.number = number, .start = start, .end = end, .count = end - start + 1, .addressType = TypeOf(type)};
}

TEST(TiwayMacroEdits, NewMacrosTakeTheFirstFreeNumberAndTheirPlace) {
  TiwayMacroLists lists;
  lists.reads = {Read(1, u"V", 1, 10), Read(3, u"V", 1, 10)};
  const TiwayMacro added = NewMacro(lists, false);
  EXPECT_EQ(added.number, 2u);
  EXPECT_EQ(added.flags, kMacroRepetitive | kMacroAutoEnable);
  ASSERT_TRUE(ConfirmReadMacro(lists, added.number, added).accepted);
  ASSERT_EQ(lists.reads.size(), 3u);
  // Macro 2 goes between 1 and 3, in number order. NewMacro itself adds nothing; the number is
  // taken once the macro is confirmed.
  EXPECT_EQ(lists.reads[1].number, 2u);
  EXPECT_EQ(NewMacro(lists, true).trigger, 1u);
  EXPECT_EQ(NewMacro(lists, true).number, 4u);
}

TEST(TiwayMacroEdits, AddingStopsAtTheLimitAndLinksNeedAReadMacro) {
  TiwayMacroLists lists;
  EXPECT_EQ(CanAddMacro(lists, true).message, kMacroNoReadMacros);
  EXPECT_TRUE(CanAddMacro(lists, false).accepted);
  for (std::uint32_t n = 1; n <= kMaxMacros; ++n) lists.reads.push_back(Read(n, u"V", 1, 1));
  EXPECT_EQ(CanAddMacro(lists, false).message, kMacroMaximumCount);
  EXPECT_EQ(CanAddMacro(lists, true).message, kMacroMaximumCount);
}

TEST(TiwayMacroEdits, ReadMacroRanges) {
  struct Case {
    std::u16string_view type;
    std::uint32_t start;
    std::uint32_t end;
    int message;
    std::uint32_t highest;
  };
  // Points go in words of 16: 1 to 16 fits, 2 to 17 is reported for its start and not its end, and
  // 1 to 20 for its end. A zero in the last column leaves the verdict's arguments unchecked.
  const Case cases[] = {
      {u"X", 1, 16, 0, 0},
      {u"X", 2, 17, kMacroDiscreteStartOffWord, 0},
      {u"X", 1, 20, kMacroDiscreteEndOffWord, 0},
      {u"V", 10, 5, kMacroEndBeforeStart, 0},
      {u"APV", 1, 256, kMacroBadRange, 255},
      {u"APV", 1, 255, 0, 0},
      {u"V", 0, 5, kMacroBadRange, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start * 100000 + c.end);
    TiwayMacroLists lists;
    const MacroVerdict verdict = ConfirmReadMacro(lists, 1, Read(1, c.type, c.start, c.end));
    EXPECT_EQ(verdict.message, c.message);
    EXPECT_EQ(verdict.accepted, c.message == 0);
    EXPECT_EQ(lists.reads.size(), c.message == 0 ? 1u : 0u);
    if (c.highest != 0) {
      EXPECT_EQ(verdict.arguments, std::vector<std::uint32_t>{c.highest});
    }
  }
}

TEST(TiwayMacroEdits, NumbersAreUniqueOverBothLists) {
  TiwayMacroLists lists;
  lists.reads = {Read(1, u"V", 1, 10)};
  lists.links = {{.number = 2, .trigger = 1, .start = 100, .end = 109, .count = 10}};
  // No macro 5 exists, so there is no old entry that could own number 1 or 2 and excuse the clash.
  EXPECT_EQ(ConfirmReadMacro(lists, 5, Read(1, u"V", 1, 10)).message, kMacroNumberOfReadMacro);
  EXPECT_EQ(ConfirmReadMacro(lists, 5, Read(2, u"V", 1, 10)).message, kMacroNumberOfLinkMacro);
  EXPECT_TRUE(ConfirmReadMacro(lists, 1, Read(1, u"V", 1, 12)).accepted);  // itself
  TiwayMacro link{.number = 1, .trigger = 1};
  EXPECT_EQ(ConfirmLinkMacro(lists, 0, link).message, kMacroNumberOfReadMacro);
  link.number = 2;
  EXPECT_EQ(ConfirmLinkMacro(lists, 0, link).message, kMacroNumberOfLinkMacro);
  link.trigger = 7;
  link.number = 3;
  EXPECT_EQ(ConfirmLinkMacro(lists, 0, link).message, kMacroTriggerNotFound);
}

TEST(TiwayMacroEdits, ALinkFollowsItsTrigger) {
  TiwayMacroLists lists;
  TiwayMacro trigger = Read(1, u"V", 1, 10);
  trigger.sourceId = 7;
  lists.reads = {trigger};
  // The type, source and extra flag bits set here give way to the trigger's type V and source 7
  // and to the two flags a link keeps; the end is worked out as 100 + 10 - 1 = 109.
  const TiwayMacro link{
      .number = 2, .trigger = 1, .start = 100, .sourceId = 1, .addressType = TypeOf(u"K"), .flags = 0xF0};
  ASSERT_TRUE(ConfirmLinkMacro(lists, 2, link).accepted);
  ASSERT_EQ(lists.links.size(), 1u);
  EXPECT_EQ(lists.links[0].end, 109u);
  EXPECT_EQ(lists.links[0].count, 10u);
  EXPECT_EQ(lists.links[0].sourceId, 7u);
  EXPECT_EQ(lists.links[0].addressType, TypeOf(u"V"));
  EXPECT_EQ(lists.links[0].flags, kMacroExceptionOnFirstResponse | kMacroFreezeOnException);

  TiwayMacro tooFar = link;
  tooFar.number = 3;
  // Ten words from 65530 would end at 65539. The highest start that still fits is 65535 - 9 =
  // 65526, which the verdict reports.
  tooFar.start = 65530;
  const MacroVerdict verdict = ConfirmLinkMacro(lists, 3, tooFar);
  EXPECT_EQ(verdict.message, kMacroBadRange);
  EXPECT_EQ(verdict.arguments, std::vector<std::uint32_t>{65526});

  // Shortening the trigger shortens the link.
  ASSERT_TRUE(ConfirmReadMacro(lists, 1, Read(1, u"V", 1, 4)).accepted);
  EXPECT_EQ(lists.links[0].end, 103u);
}

TEST(TiwayMacroEdits, AnEditThatALinkCannotFollowChangesNothing) {
  TiwayMacroLists lists;
  lists.reads = {Read(1, u"V", 1, 10)};
  lists.links = {{.number = 2, .trigger = 1, .start = 65526, .end = 65535, .count = 10}};
  const TiwayMacroLists before = lists;
  const MacroVerdict verdict = ConfirmReadMacro(lists, 1, Read(1, u"V", 1, 20));
  EXPECT_EQ(verdict.message, kLinkedMacroBadRange);
  // Twenty words from 65526 would end at 65545. The link has room for ten, so the last argument is
  // 10, the furthest end the trigger can have while starting at 1.
  EXPECT_EQ(verdict.arguments, (std::vector<std::uint32_t>{2, 1, 1 - 65526 + 65535}));
  EXPECT_EQ(lists.reads[0].end, before.reads[0].end);
  EXPECT_EQ(lists.links[0].end, before.links[0].end);

  // A trigger keeps its number.
  const MacroVerdict renumbered = ConfirmReadMacro(lists, 1, Read(5, u"V", 1, 10));
  // Message 0 does not mean success here: a caller has to look at accepted.
  EXPECT_FALSE(renumbered.accepted);
  EXPECT_EQ(renumbered.message, 0);
  EXPECT_EQ(lists.reads[0].number, 1u);
}

TEST(TiwayMacroEdits, DiscreteLinksKeepToWords) {
  TiwayMacroLists lists;
  lists.reads = {Read(1, u"X", 1, 32)};
  EXPECT_EQ(ConfirmLinkMacro(lists, 2, {.number = 2, .trigger = 1, .start = 2}).message, kMacroDiscreteStartOffWord);
  // 17 opens the second word, and 32 points from there end at 48.
  ASSERT_TRUE(ConfirmLinkMacro(lists, 2, {.number = 2, .trigger = 1, .start = 17}).accepted);
  EXPECT_EQ(lists.links[0].end, 48u);
}

}  // namespace
}  // namespace nx::ti505
