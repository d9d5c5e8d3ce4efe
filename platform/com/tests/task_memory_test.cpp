/*
 * Checks the counters of the task allocator and the scoped failure that makes a chosen allocation
 * return null. Counts are compared with a baseline taken at the start of the test, since other
 * blocks may be in use already. A ScopedAllocationFailure counts allocations from its construction
 * on and is withdrawn when it goes out of scope.
 */
#include "platform/com/task_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using nx::com::ScopedAllocationFailure;
using nx::com::TaskMemory;

TEST(TaskMemory, CountsBlocksAndBytesUntilFreed) {
  const std::size_t blocks = TaskMemory().BlocksInUse();
  const std::size_t bytes = TaskMemory().BytesInUse();
  void* a = CoTaskMemAlloc(10);
  void* b = CoTaskMemAlloc(0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(TaskMemory().BlocksInUse(), blocks + 2);
  // The zero-byte block counts as a block but adds no bytes.
  EXPECT_EQ(TaskMemory().BytesInUse(), bytes + 10);

  std::memset(a, 0x5A, 10);
  a = CoTaskMemRealloc(a, 100);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(static_cast<unsigned char*>(a)[9], 0x5A);
  // The new size replaces the old one: 100 bytes more than the baseline, not 110.
  EXPECT_EQ(TaskMemory().BytesInUse(), bytes + 100);
  EXPECT_EQ(TaskMemory().BlocksInUse(), blocks + 2);

  EXPECT_EQ(CoTaskMemRealloc(a, 0), nullptr);  // frees
  CoTaskMemFree(b);
  CoTaskMemFree(nullptr);
  EXPECT_EQ(TaskMemory().BlocksInUse(), blocks);
  EXPECT_EQ(TaskMemory().BytesInUse(), bytes);
}

TEST(TaskMemory, FailsExactlyTheAllocationAskedFor) {
  const std::size_t blocks = TaskMemory().BlocksInUse();
  {
    ScopedAllocationFailure failure(TaskMemory(), 3);
    void* first = CoTaskMemAlloc(4);
    void* second = CoTaskMemAlloc(4);
    EXPECT_FALSE(failure.Happened());
    void* third = CoTaskMemAlloc(4);
    EXPECT_TRUE(failure.Happened());
    // The failure strikes once; the allocation after it succeeds again.
    void* fourth = CoTaskMemAlloc(4);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr);
    for (void* block : {first, second, fourth}) CoTaskMemFree(block);
  }
  EXPECT_EQ(TaskMemory().BlocksInUse(), blocks);
}

TEST(TaskMemory, FailedGrowthKeepsTheBlockAndShrinkingNeverFails) {
  auto* block = static_cast<char*>(CoTaskMemAlloc(8));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abcdefg", 8);
  {
    ScopedAllocationFailure failure(TaskMemory(), 1);
    block = static_cast<char*>(CoTaskMemRealloc(block, 4));
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(failure.Happened());  // shrinking does not count
  }
  {
    ScopedAllocationFailure failure(TaskMemory(), 1);
    // The result is not assigned to block, because a failed reallocation leaves the old block
    // valid and it must still be freed.
    EXPECT_EQ(CoTaskMemRealloc(block, 1000), nullptr);
    EXPECT_TRUE(failure.Happened());
  }
  // Four bytes are compared because the block was shrunk to that size above.
  EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
  CoTaskMemFree(block);
}

TEST(TaskMemory, WithdrawnFailureNeverHappens) {
  { ScopedAllocationFailure failure(TaskMemory(), 2); }
  // Two allocations, because the withdrawn failure was set for the second.
  void* a = CoTaskMemAlloc(1);
  void* b = CoTaskMemAlloc(1);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
  CoTaskMemFree(a);
  CoTaskMemFree(b);
}

}  // namespace
