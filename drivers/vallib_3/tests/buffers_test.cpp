#include <gtest/gtest.h>

#include <vector>

#include "drivers/vallib_3/ring_buffer.h"

namespace {

TEST(RingBuffer, HoldsOneByteLessThanItsCapacity) {
  CRingBuffer ring(16);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ring.Put(static_cast<BYTE>(i)), 1) << i;
  EXPECT_EQ(ring.Put(15), 0);
  EXPECT_EQ(ring.GetCount(), 15u);
}

TEST(RingBuffer, CapacityIsClamped) {
  struct Case {
    DWORD asked;
    DWORD holds;
  };
  const Case cases[] = {{0, 15}, {15, 15}, {2048, 2047}, {16384, 16383}, {100000, 16383}};
  for (const Case& c : cases) {
    CRingBuffer ring(c.asked);
    DWORD stored = 0;
    while (ring.Put(0x5A) == 1) ++stored;
    EXPECT_EQ(stored, c.holds) << c.asked;
  }
}

TEST(RingBuffer, GetsInOrderAcrossTheEnd) {
  CRingBuffer ring(16);
  std::vector<BYTE> out(16);
  for (int i = 0; i < 10; ++i) ring.Put(static_cast<BYTE>(i));
  EXPECT_EQ(ring.Get(out.data(), 8), 8u);                                      // read index now 8
  for (int i = 10; i < 22; ++i) EXPECT_EQ(ring.Put(static_cast<BYTE>(i)), 1);  // wraps past the end
  EXPECT_EQ(ring.GetCount(), 14u);
  EXPECT_EQ(ring.Get(out.data(), 3), 3u);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(out[2], 10);
  EXPECT_EQ(ring.Get(out.data(), 0), 11u);  // 0 takes everything, in two pieces
  for (int i = 0; i < 11; ++i) EXPECT_EQ(out[i], 11 + i) << i;
  EXPECT_EQ(ring.GetCount(), 0u);
  EXPECT_EQ(ring.Get(out.data(), 5), 0u);
}

TEST(RingBuffer, ClearEmptiesIt) {
  CRingBuffer ring(16);
  for (int i = 0; i < 5; ++i) ring.Put(1);
  ring.Clear();
  EXPECT_EQ(ring.GetCount(), 0u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ring.Put(2), 1);
}

}  // namespace
