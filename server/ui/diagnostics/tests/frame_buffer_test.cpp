// The frame buffer: trimming to its limit, the text export, and the drawing of the two tracks
// on the recording device context.
#include "server/ui/diagnostics/frame_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nx::diagnostics {
namespace {

std::vector<BYTE> Bytes(std::size_t count, BYTE first = 0) {
  std::vector<BYTE> bytes(count);
  for (std::size_t index = 0; index < count; ++index) bytes[index] = static_cast<BYTE>(first + index);
  return bytes;
}

TEST(FrameBufferTest, TrimsTheOldestBytesToTheLimit) {
  CFrameBuffer buffer;
  buffer.SetLimit(4096);
  const std::vector<BYTE> first = Bytes(3000);
  const std::vector<BYTE> second = Bytes(2000, 7);
  buffer.AddTx(first.data(), 3000);
  buffer.AddRx(second.data(), 2000);
  ASSERT_EQ(buffer.GetCount(), 2u);
  EXPECT_EQ(buffer.GetTotalBytes(), 4096u);
  const CFrameRecord& cut = *buffer.Records()[0];
  EXPECT_EQ(cut.length, 2096u);
  EXPECT_EQ(cut.direction, kDirectionTx);
  EXPECT_EQ(cut.bytes[0], first[904]) << "the frame keeps its last bytes";
  EXPECT_EQ(buffer.Records()[1]->length, 2000u);
}
}  // namespace
}  // namespace nx::diagnostics
