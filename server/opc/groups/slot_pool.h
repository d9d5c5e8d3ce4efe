// Storage for objects of one class that exist by the hundred thousand and are walked together
// (the OPC items a group's pass and the tags' updates touch one after another): slots of one
// size, aligned to a cache line, carved in order from blocks of their own. Objects made one
// after another lie side by side, with no other allocation between them, so that a walk over
// them touches as few memory pages as it can; a plain heap spreads them among the small
// allocations made with each (list and map nodes), over twice the pages. A block is one huge
// page (platform/memory/huge_pages.h): 100,000 items span 13 of them where they would span
// 6,250 small pages, more than the processor keeps the translations of, so that a walk over
// them would look a page up at nearly every item.
//
// A slot given back is reused by the next take from its block; a block whose slots have all
// come back is returned to the system, unless it is the only one with free slots. Thread-safe:
// its lock is a leaf at the level of the platform's memory blocks (nothing is taken under it),
// so that items can be made and released under any lock of the server. Sanitized builds mark
// free slots unusable, so that a use after release is still reported.
#pragma once

#include <cstddef>

#include "platform/memory/huge_pages.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::opc {

class SlotPool {
 public:
  // Slots are aligned to kSlotAlignment; a slot size is a multiple of it and at most a
  // quarter of a block.
  static constexpr std::size_t kSlotAlignment = 64;
  static constexpr std::size_t kBlockBytes = memory::kHugePageBytes;

  explicit SlotPool(std::size_t slotSize);
  // Returns the blocks to the system: every slot must have been given back.
  ~SlotPool();
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;

  // A free slot; throws std::bad_alloc when no block can be had.
  void* Take();
  // Gives back a slot that Take returned.
  void Give(void* slot) noexcept;

  std::size_t SlotSize() const { return m_slotSize; }
  // The blocks held, for tests.
  std::size_t BlockCount() const;

 private:
  struct Block;

  void Link(Block& block);
  void Unlink(Block& block);
  static void FreeBlock(Block& block) noexcept;

  const std::size_t m_slotSize;
  const std::size_t m_slotsPerBlock;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kPlatformState};
  // The blocks with a free slot; takes come from the first.
  Block* m_open = nullptr;
  std::size_t m_blocks = 0;
};

}  // namespace nx::opc
