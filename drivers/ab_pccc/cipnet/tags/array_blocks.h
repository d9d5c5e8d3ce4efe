// Array blocks: the elements of one controller array that its tags address are read together,
// ArrayBlockSize elements to a block. A device's table holds its blocks by name (the array's
// path and the block number); each tag of a block holds one reference and the last one
// destroys the block. Requests reach a block through a handle that carries the generation of
// its slot, so a request queued for a block that is gone meanwhile finds nothing, never a
// freed or reused block.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cipnet/tags/handle_slots.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::cipnet {

using ArrayBlockHandle = SlotHandle;

struct ArrayBlock {
  std::string name;
  std::vector<std::uint8_t> path;  // the array's path without its last element segment, then 0x29 0x00
  std::uint32_t blockNumber = 0;
  std::uint32_t creationNumber = 0;  // blocks in the table when this one was made
  std::uint8_t cipType = 0;          // of the elements, once a reply has told
  std::uint32_t dataAddress = 0;
  std::uint32_t valueBase = 0;
};

class LogixArrayBlockTable {
 public:
  LogixArrayBlockTable() : m_lock(sync::LockLevel::kDriverLeaf) {}

  struct Placement {
    ArrayBlockHandle block;
    std::uint32_t slotOffset = 0;  // 8 bytes per element of the block
  };
  // The block of the element whose segment begins at `lastElementOffset` of `path`, with one
  // more reference; a new one when none exists yet. `blockSize` is the device's setting.
  Placement Join(std::span<const std::uint8_t> path, std::uint16_t lastElementIndex, std::int32_t lastElementOffset,
                 std::uint32_t blockSize);
  // One reference less; the last one destroys the block.
  void Leave(ArrayBlockHandle handle);
  // Runs `use` on the block while it lives; false when it is gone.
  template <typename Use>
  bool With(ArrayBlockHandle handle, Use&& use) {
    std::lock_guard lock(m_lock);
    Entry* entry = m_blocks.Find(handle);
    if (entry == nullptr) return false;
    use(entry->block);
    return true;
  }
  std::uint32_t BlockSize() const { return m_blockSize; }
  std::size_t Count() const;

 private:
  struct Entry {
    ArrayBlock block;
    std::uint32_t references = 0;
  };

  mutable sync::OrderedMutex m_lock;
  HandleSlots<Entry> m_blocks;
  std::map<std::string, ArrayBlockHandle> m_byName;
  std::uint32_t m_blockSize = 0;
};

// The first element a block request reads: its first member's slot and the block's number.
std::uint32_t BlockFirstElement(const ArrayBlock& block, std::uint32_t slotOffset, std::uint32_t blockSize);
// The request path of a block read from `firstElement` on. A BOOL array block that starts at
// word 0 ends with the array's name, without an element segment.
std::vector<std::uint8_t> BlockRequestPath(const ArrayBlock& block, std::uint32_t firstElement, bool boolArray);
// Where the value of element `index` lies in the block's data, by the elements' CIP type;
// nothing for a type a block cannot hold.
std::optional<std::uint32_t> BlockValueOffset(const ArrayBlock& block, std::uint32_t index);

}  // namespace nx::cipnet
