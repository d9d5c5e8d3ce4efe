// The pool of item slots: slots side by side in the order taken, reused when given back,
// blocks returned when empty, and takes and gives from several threads at once.
#include "server/opc/groups/slot_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace nx::opc {
namespace {

constexpr std::size_t kSlot = 256;

std::uintptr_t Address(void* slot) { return reinterpret_cast<std::uintptr_t>(slot); }

TEST(SlotPoolTest, SlotsAreAlignedSideBySideAndReusedWhenGivenBack) {
  SlotPool pool(kSlot);
  std::vector<void*> slots;
  for (int i = 0; i < 10; ++i) slots.push_back(pool.Take());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(Address(slots[i]) % SlotPool::kSlotAlignment, 0u);
    if (i > 0) {
      EXPECT_EQ(Address(slots[i]) - Address(slots[i - 1]), kSlot);
    }
  }
  // A whole slot is the caller's.
  for (void* slot : slots) std::fill_n(static_cast<unsigned char*>(slot), kSlot, 0xA5);
  pool.Give(slots[4]);
  EXPECT_EQ(pool.Take(), slots[4]);
  for (void* slot : slots) pool.Give(slot);
  EXPECT_EQ(pool.BlockCount(), 1u);
}

TEST(SlotPoolTest, BlocksComeAsNeededAndGoWhenEmptyButOne) {
  SlotPool pool(kSlot);
  const std::size_t perBlock = SlotPool::kBlockBytes / kSlot - 1;
  std::vector<void*> slots;
  for (std::size_t i = 0; i < 3 * perBlock + 1; ++i) slots.push_back(pool.Take());
  EXPECT_EQ(pool.BlockCount(), 4u);
  EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
  // A full block that gets a slot back serves the next take.
  pool.Give(slots[5]);
  EXPECT_EQ(pool.Take(), slots[5]);
  for (void* slot : slots) pool.Give(slot);
  EXPECT_EQ(pool.BlockCount(), 1u);
  for (std::size_t i = 0; i < perBlock + 1; ++i) slots[i] = pool.Take();
  EXPECT_EQ(pool.BlockCount(), 2u);
  for (std::size_t i = 0; i < perBlock + 1; ++i) pool.Give(slots[i]);
}

#if defined(__SANITIZE_ADDRESS__)
// A slot given back, and one never taken, cannot be used until it is taken.
TEST(SlotPoolTest, FreeSlotsAreMarkedUnusable) {
  SlotPool pool(kSlot);
  auto* first = static_cast<char*>(pool.Take());
  EXPECT_FALSE(__asan_region_is_poisoned(first, kSlot));
  EXPECT_TRUE(__asan_address_is_poisoned(first + kSlot));
  pool.Give(first);
  EXPECT_TRUE(__asan_address_is_poisoned(first + kSlot - 1));
  EXPECT_EQ(pool.Take(), first);
  EXPECT_FALSE(__asan_region_is_poisoned(first, kSlot));
  pool.Give(first);
}
#endif

TEST(SlotPoolTest, SizesThatCannotBeSlotsAreRefused) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{100}, SlotPool::kBlockBytes / 2})
    EXPECT_THROW(SlotPool{size}, std::invalid_argument) << size;
}

TEST(SlotPoolTest, ThreadsTakeAndGiveAtOnce) {
  SlotPool pool(kSlot);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pool, t] {
      std::vector<void*> mine;
      for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 300; ++i) {
          mine.push_back(pool.Take());
          *static_cast<int*>(mine.back()) = t;
        }
        for (void* slot : mine) {
          EXPECT_EQ(*static_cast<int*>(slot), t);
          pool.Give(slot);
        }
        mine.clear();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(pool.BlockCount(), 1u);
}

}  // namespace
}  // namespace nx::opc
