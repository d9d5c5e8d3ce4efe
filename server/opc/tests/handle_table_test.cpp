/*
 * Checks that a handle finds exactly the object it was issued for and nothing once it has been
 * removed. The tests add pointers, look them up by value, and reuse freed slots to see that stale
 * values stay refused. The last one does the same from several threads on one shared table.
 */
#include "server/opc/handle_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace nx::opc {
namespace {

TEST(HandleTable, IssuedValuesFindTheirObjectAndNoOther) {
  HandleTable<int> table;
  int a = 1, b = 2;
  const auto ha = table.Add(&a);
  const auto hb = table.Add(&b);
  EXPECT_NE(ha, 0u);
  EXPECT_NE(hb, 0u);
  EXPECT_NE(ha, hb);
  EXPECT_EQ(table.Find(ha), &a);
  EXPECT_EQ(table.Find(hb), &b);
  EXPECT_EQ(table.Count(), 2u);
}

TEST(HandleTable, ValuesNeverIssuedAreRefused) {
  HandleTable<int> table;
  int a = 1;
  const auto ha = table.Add(&a);
  // Zero, a neighbour of a real value, the same value with its top bit flipped, and all bits set.
  for (std::uint32_t value : {0u, ha + 1, ha ^ 0x80000000u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(table.IsValid(value)) << value;
    EXPECT_FALSE(table.Remove(value)) << value;
  }
  EXPECT_EQ(table.Add(nullptr), 0u);
}

TEST(HandleTable, StaleValueOfAReusedSlotIsRefused) {
  HandleTable<int> table;
  int a = 1, b = 2;
  const auto old = table.Add(&a);
  ASSERT_TRUE(table.Remove(old));
  EXPECT_FALSE(table.IsValid(old));
  EXPECT_FALSE(table.Remove(old));
  const auto reused = table.Add(&b);
  EXPECT_NE(reused, old);
  EXPECT_EQ(table.Find(reused), &b);
  EXPECT_EQ(table.Find(old), nullptr);
}

TEST(HandleTable, ManyReusesOfOneSlotNeverRepeatAValueWithinAGenerationCycle) {
  HandleTable<int> table;
  int a = 1;
  std::set<std::uint32_t> seen;
  // One object is added and removed each time, so a value that depended on the slot alone would
  // repeat in the second round.
  for (int i = 0; i < 4000; ++i) {
    const auto value = table.Add(&a);
    EXPECT_TRUE(seen.insert(value).second) << i;
    table.Remove(value);
  }
}

TEST(HandleTable, ConcurrentAddRemoveAndLookupNeverConfuseObjects) {
  HandleTable<int> table;
  std::vector<int> objects(4);
  std::atomic<bool> wrong{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5000; ++i) {
        const auto handle = table.Add(&objects[t]);
        // Each thread has its own object, so finding another one means that two threads were given
        // the same handle.
        if (table.Find(handle) != &objects[t]) wrong = true;
        table.Remove(handle);
        // Must hold even if another thread has taken the freed slot in between.
        if (table.IsValid(handle)) wrong = true;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(wrong);
  EXPECT_EQ(table.Count(), 0u);
}

}  // namespace
}  // namespace nx::opc
