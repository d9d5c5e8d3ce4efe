/*
 * Takes one buffer through a first allocation, a smaller size, growth that keeps the contents and
 * growth that does not, checking pointer, size and capacity on the way.
 */
#include "platform/bytes/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ByteBuffer, GrowsToTheSizeAskedForAndKeepsContentsOnRequest) {
  CByteBuffer buffer;
  EXPECT_EQ(buffer.GetData(), nullptr);
  BYTE* data = buffer.SetSize(4, FALSE);
  ASSERT_NE(data, nullptr);
  std::memcpy(data, "abcd", 4);

  EXPECT_EQ(buffer.SetSize(2, FALSE), data);  // never shrinks
  EXPECT_EQ(buffer.GetSize(), 2u);
  EXPECT_EQ(buffer.GetCapacity(), 4u);

  BYTE* grown = buffer.SetSize(8, TRUE);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 8u);
  // All four bytes are still there although the size was 2 before growing, because the copy covers
  // the old capacity.
  EXPECT_EQ(std::memcmp(grown, "abcd", 4), 0);

  BYTE* fresh = buffer.SetSize(16, FALSE);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(buffer.GetSize(), 16u);
}

}  // namespace
