// The request rings of a channel context: order, growth past a step, peeking.
#include "drivers/vallib_3/requests/request_ring.h"

#include <gtest/gtest.h>

namespace {

TEST(RequestRingTest, KeepsOrderAcrossWrapAndGrowth) {
  CRequestRing<int> ring;
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(ring.Push(i));
  for (int i = 0; i < 90; ++i) ASSERT_EQ(ring.Pop().value(), i);
  // The head now sits near the end of the first 128 slots: this wraps, then grows.
  for (int i = 100; i < 400; ++i) ASSERT_TRUE(ring.Push(i));
  EXPECT_EQ(ring.Count(), 310u);
  for (int i = 90; i < 400; ++i) ASSERT_EQ(ring.Pop().value(), i);
  EXPECT_FALSE(ring.Pop().has_value());
}

TEST(RequestRingTest, PeekLeavesTheHeadInPlace) {
  CRequestRing<int> ring;
  EXPECT_TRUE(ring.PeekHead([](int) { return false; }, true)) << "empty: the fallback answer";
  ring.Push(7);
  ring.Push(8);
  EXPECT_TRUE(ring.PeekHead([](int head) { return head == 7; }, false));
  EXPECT_EQ(ring.Count(), 2u);
}

}  // namespace
