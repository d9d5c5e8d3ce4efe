/*
 * Hands out equal slots from large mapped blocks under one lock. Take uses the first block of the
 * open list, preferring returned slots to untouched ones, and maps a block when the list is empty.
 * A full block leaves the list and is reached again only through the address of a slot passed to
 * Give, which relinks it. Give also unmaps a block that has become empty while another is open.
 */
#include "server/opc/groups/slot_pool.h"

#include <cstdint>
#include <new>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#define NX_SLOT_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NX_SLOT_POOL_ASAN 1
#endif
#endif

#if defined(NX_SLOT_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#define NX_SLOT_POISON(slot, size) ASAN_POISON_MEMORY_REGION(slot, size)
#define NX_SLOT_UNPOISON(slot, size) ASAN_UNPOISON_MEMORY_REGION(slot, size)
#else
#define NX_SLOT_POISON(slot, size) ((void)(slot), (void)(size))
#define NX_SLOT_UNPOISON(slot, size) ((void)(slot), (void)(size))
#endif

namespace nx::opc {

// A block's first slot holds its header; the block is aligned to its size, so that a slot
// finds its block by masking its address.
struct SlotPool::Block {
  Block* previous = nullptr;  // in the list of open blocks
  Block* next = nullptr;
  bool open = false;
  void* freeSlots = nullptr;  // slots given back, each holding the next
  std::size_t carved = 0;     // slots handed out in order so far
  std::size_t live = 0;       // slots taken and not given back

  // Index 0 lies one slot size into the block, past the header.
  char* Slot(std::size_t index, std::size_t slotSize) { return reinterpret_cast<char*>(this) + slotSize * (index + 1); }
  static Block& Of(void* slot) {
    return *reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(slot) & ~(std::uintptr_t{kBlockBytes} - 1));
  }
};

SlotPool::SlotPool(std::size_t slotSize)
    : m_slotSize(slotSize), m_slotsPerBlock(slotSize != 0 ? kBlockBytes / slotSize - 1 : 0) {
  if (slotSize == 0 || slotSize % kSlotAlignment != 0 || slotSize > kBlockBytes / 4 || sizeof(Block) > slotSize)
    throw std::invalid_argument("slot size");
}

SlotPool::~SlotPool() {
  // Only open blocks are reachable from here, which is why every slot must be back first.
  while (m_open != nullptr) {
    Block* block = m_open;
    Unlink(*block);
    FreeBlock(*block);
  }
}

void SlotPool::FreeBlock(Block& block) noexcept {
  // Lifts the marks from the whole range, so that a later mapping at the same address does not
  // inherit them.
  NX_SLOT_UNPOISON(&block, kBlockBytes);
  block.~Block();
  memory::UnmapHugePages(&block, kBlockBytes);
}

void SlotPool::Link(Block& block) {
  block.previous = nullptr;
  block.next = m_open;
  if (m_open != nullptr) m_open->previous = &block;
  m_open = &block;
  block.open = true;
}

void SlotPool::Unlink(Block& block) {
  if (block.previous != nullptr) block.previous->next = block.next;
  if (block.next != nullptr) block.next->previous = block.previous;
  if (m_open == &block) m_open = block.next;
  block.previous = block.next = nullptr;
  block.open = false;
}

void* SlotPool::Take() {
  std::lock_guard lock(m_lock);
  if (m_open == nullptr) {
    void* mapped = memory::MapHugePages(kBlockBytes);
    if (mapped == nullptr) throw std::bad_alloc();
    Block* block = new (mapped) Block;
    NX_SLOT_POISON(block->Slot(0, m_slotSize), m_slotSize * m_slotsPerBlock);
    Link(*block);
    ++m_blocks;
  }
  Block& block = *m_open;
  void* slot = nullptr;
  // Without returned slots, `carved` equals `live`, which is below the slot count in an open
  // block, so carving cannot run past the end.
  if (block.freeSlots != nullptr) {
    slot = block.freeSlots;
    // The slot must be usable before the link stored in it is read; Give likewise writes the link
    // before marking the slot.
    NX_SLOT_UNPOISON(slot, m_slotSize);
    block.freeSlots = *static_cast<void**>(slot);
  } else {
    slot = block.Slot(block.carved++, m_slotSize);
    NX_SLOT_UNPOISON(slot, m_slotSize);
  }
  if (++block.live == m_slotsPerBlock) Unlink(block);
  return slot;
}

void SlotPool::Give(void* slot) noexcept {
  if (slot == nullptr) return;
  Block& block = Block::Of(slot);
  std::lock_guard lock(m_lock);
  *static_cast<void**>(slot) = block.freeSlots;
  block.freeSlots = slot;
  NX_SLOT_POISON(slot, m_slotSize);
  if (!block.open) Link(block);
  // The last open block is kept even when empty, so that taking and giving back a single slot does
  // not map and unmap a block each time.
  if (--block.live == 0 && (m_open != &block || block.next != nullptr)) {
    Unlink(block);
    FreeBlock(block);
    --m_blocks;
  }
}

std::size_t SlotPool::BlockCount() const {
  std::lock_guard lock(m_lock);
  return m_blocks;
}

}  // namespace nx::opc
