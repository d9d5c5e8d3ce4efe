#include "platform/memory/heap_reservation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using nx::memory::HeapReservation;

// Small blocks written while the helper faults the room in, one pattern per block.
struct Written {
  std::vector<std::unique_ptr<std::uint32_t[]>> blocks;
  static constexpr int kWords = 30;

  void Fill(int count) {
    for (int added = 0; added < count; ++added) {
      const auto index = static_cast<int>(blocks.size());
      auto block = std::make_unique<std::uint32_t[]>(kWords);
      for (int word = 0; word < kWords; ++word) block[word] = Pattern(index, word);
      blocks.push_back(std::move(block));
    }
  }
  static std::uint32_t Pattern(int index, int word) { return static_cast<std::uint32_t>(index * 131 + word); }
  int Damaged() const {
    int damaged = 0;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
      for (int word = 0; word < kWords; ++word) {
        if (blocks[index][word] != Pattern(static_cast<int>(index), word)) ++damaged;
      }
    }
    return damaged;
  }
};

TEST(HeapReservationTest, SmallRoomsAreNotMade) {
  const HeapReservation none(0);
  const HeapReservation small(HeapReservation::kSmallest - 1);
  EXPECT_EQ(none.Begin(), nullptr);
  EXPECT_EQ(small.Begin(), small.End());
}

TEST(HeapReservationTest, MemoryWrittenWhileTheRoomIsFaultedInKeepsItsContents) {
  Written written;
  written.Fill(1000);
  {
    const HeapReservation room(std::size_t{64} << 20);
    EXPECT_LT(room.Begin(), room.End());
    // Written at once: with the system's allocator they come from the room, while the helper
    // is still at work over it (the sanitizers' allocators place them elsewhere).
    written.Fill(200000);
    EXPECT_EQ(written.Damaged(), 0);
  }
  EXPECT_EQ(written.Damaged(), 0);
}

}  // namespace
