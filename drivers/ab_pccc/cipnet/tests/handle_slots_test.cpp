/*
 * Checks that a handle reaches its object until Take and never a later one, neither in a reused
 * slot nor in a table rebuilt and filled again.
 */
#include "drivers/ab_pccc/cipnet/tags/handle_slots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace nx::cipnet {
namespace {

TEST(HandleSlots, AHandleFindsOnlyItsOwnObject) {
  auto slots = std::make_unique<HandleSlots<std::string>>();
  const SlotHandle first = slots->Add("first");
  const SlotHandle second = slots->Add("second");
  EXPECT_EQ(*slots->Find(first), "first");
  EXPECT_EQ(slots->Take(first), "first");
  EXPECT_EQ(slots->Find(first), nullptr);
  EXPECT_EQ(slots->Take(first), std::nullopt);
  const SlotHandle reused = slots->Add("third");
  EXPECT_EQ(reused.slot, first.slot);
  EXPECT_EQ(slots->Find(first), nullptr) << "the slot's new object is not the old handle's";
  EXPECT_EQ(slots->Count(), 2u);
  EXPECT_EQ(slots->Find(SlotHandle{}), nullptr);

  // A table made again, even in the same place, does not know the old handles.
  slots = std::make_unique<HandleSlots<std::string>>();
  // Two adds, to match the two old handles, so that the lookups below are not refused merely
  // because the table is empty.
  slots->Add("again");
  slots->Add("and again");
  EXPECT_EQ(slots->Find(first), nullptr);
  EXPECT_EQ(slots->Find(second), nullptr);
}

}  // namespace
}  // namespace nx::cipnet
