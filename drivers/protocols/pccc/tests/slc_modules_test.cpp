#include "drivers/protocols/pccc/slc_modules.h"

#include <gtest/gtest.h>

namespace nx::pccc {
namespace {

SlcSlotTable Table(std::initializer_list<SlcSlot> first) {
  SlcSlotTable t{};
  int i = 0;
  for (const SlcSlot& s : first) t[static_cast<std::size_t>(i++)] = s;
  return t;
}

TEST(SlcModules, CatalogueHoldsNamesAndWordCounts) {
  EXPECT_EQ(SlcModuleAt(0).name, "1746-I*8 Any 8 pt Discrete Input Module");
  EXPECT_EQ(SlcModuleAt(39).name, "1746-NI4 4 Ch Analog Input");
  EXPECT_EQ(SlcModuleAt(39).inputWords, 4);
  EXPECT_EQ(SlcModuleAt(39).outputWords, 0);
  EXPECT_EQ(SlcModuleAt(kGenericModule).name, "0000-Generic Module");
  EXPECT_EQ(SlcModuleAt(61).inputWords, 16);
  EXPECT_EQ(SlcModuleAt(61).outputWords, 12);
  EXPECT_EQ(SlcModuleAt(88).name, "AMCI-1561 AMCI Series 1561 Resolver Module");
  EXPECT_EQ(SlcModuleAt(89).name, "");
  EXPECT_EQ(SlcModuleAt(-1).inputWords, 0);
}

TEST(SlcModules, FindsTheSlotOfAWord) {
  // Slot 1 with 1 input word, slot 2 with 2, slot 3 emptied by the user.
  const SlcSlotTable t = Table({{0, 1, 0}, {2, 2, 0}, {kNoModule, 0, 0}, {5, 0, 2}});
  struct Case {
    bool input;
    int word;
    int slot;
    int offset;
  } cases[] = {{true, 0, 1, 0},    {true, 1, 2, 0},  {true, 2, 2, 1},  {true, 3, -1, -1},
               {true, -1, -1, -1}, {false, 0, 4, 0}, {false, 1, 4, 1}, {false, 2, -1, -1}};
  for (const Case& c : cases) {
    const SlotWord w = FindSlotForWord(t, c.input, c.word);
    EXPECT_EQ(w.slot, c.slot) << c.input << " " << c.word;
    EXPECT_EQ(w.offset, c.offset) << c.input << " " << c.word;
  }
  EXPECT_EQ(SumSlotWords(t, true, 1), 0);
  EXPECT_EQ(SumSlotWords(t, true, 3), 3);
  EXPECT_EQ(SumSlotWords(t, false, 30), 2);
}

TEST(SlcModules, EmptySlotsHoldNoWords) {
  const SlcSlotTable never{};  // every byte 255
  EXPECT_EQ(FindSlotForWord(never, true, 0).slot, -1);
  EXPECT_EQ(FindSlotForWord(never, false, 0).offset, -1);
  EXPECT_EQ(SumSlotWords(never, true, 31), 0);
  // A count of 255 in a filled slot adds nothing either.
  const SlcSlotTable t = Table({{kGenericModule, kNoModule, 1}, {0, 1, 0}});
  EXPECT_EQ(FindSlotForWord(t, true, 0).slot, 2);
}

}  // namespace
}  // namespace nx::pccc
