/*
 * Checks the pointer queue's ring at its edges: growth while full and wrapped, refusal to shrink
 * while entries wait, and reuse after being freed. Drain empties a queue through Pop, so comparing
 * its result with the pushed addresses tests both the order and the count.
 */
#include "tools/dxclient/core/work_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace nx::dxclient {
namespace {

std::vector<int*> Drain(CWorkQueue<int>& queue) {
  std::vector<int*> taken;
  int* entry = nullptr;
  while (queue.Pop(entry)) taken.push_back(entry);
  return taken;
}

TEST(WorkQueue, GrowingAFullWrappedRingKeepsTheOrder) {
  std::array<int, 300> entries{};
  CWorkQueue<int> queue(128);
  EXPECT_EQ(queue.GetCapacity(), 0);
  // Wrap the ring first, so that the oldest entry is not in slot 0 when it grows.
  for (int i = 0; i < 100; ++i) queue.Push(&entries[0]);
  int* entry = nullptr;
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(queue.Pop(entry));
  // Read and write both stand at slot 100 here. Entries 0 to 27 fill slots 100 to 127, entries 28
  // to 127 fill slots 0 to 99, and the 129th push finds 128 of 128 used.
  for (int i = 0; i < 129; ++i) queue.Push(&entries[i]);
  EXPECT_EQ(queue.GetCapacity(), 256);
  EXPECT_EQ(queue.GetCount(), 129);
  const std::vector<int*> taken = Drain(queue);
  ASSERT_EQ(taken.size(), 129U);
  for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], &entries[i]) << i;
  EXPECT_FALSE(queue.Pop(entry));
}

TEST(WorkQueue, ShrinksOnlyWhenEmpty) {
  std::array<int, 3> entries{};
  CWorkQueue<int> queue(128);
  for (int& e : entries) queue.Push(&e);
  EXPECT_EQ(queue.Grow(2), 128);  // entries queued: unchanged
  EXPECT_EQ(queue.GetCount(), 3);
  EXPECT_EQ(queue.Grow(512), 512);
  EXPECT_EQ(Drain(queue), (std::vector<int*>{&entries[0], &entries[1], &entries[2]}));
  EXPECT_EQ(queue.Grow(0), 0);  // empty: freed
  queue.Push(&entries[1]);
  EXPECT_EQ(queue.GetCapacity(), 128);
  EXPECT_EQ(Drain(queue), (std::vector<int*>{&entries[1]}));
}

}  // namespace
}  // namespace nx::dxclient
