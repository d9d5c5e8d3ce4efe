/*
 * Keeps the blocks behind data handles and moves them between instances and the library. The
 * public methods each take the table's mutex, while FindLive, AddBlock and RemoveBlock expect it
 * held. Blocks are created by an owner, pass to the library through TakeOver, and end by Free,
 * Discard or FreeAllOf. Nothing here calls back into the instance state, so callers may hold the
 * state lock.
 */
#include "platform/dde/data_table.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nx::dde {

DataTable& DataTable::Instance() {
  // Never destroyed: threads that outlive main may still hold data handles.
  static auto* table = new DataTable();
  return *table;
}

std::uintptr_t DataTable::Create(DWORD owner, const BYTE* source, DWORD size, bool appOwned) {
  if (size > kMaxDataSize) return 0;
  auto block = std::make_shared<Block>();
  block->bytes.reset(new BYTE[std::max<DWORD>(size, 1)]());  // never null, even when empty
  if (source) std::memcpy(block->bytes.get(), source, size);
  block->size = size;
  block->owner = owner;
  block->appOwned = appOwned;
  // Blocks made for owner 0, the library, cannot be written through Write.
  block->writable = owner != 0;
  std::lock_guard lock(m_mutex);
  return AddBlock(std::move(block));
}

BYTE* DataTable::Access(std::uintptr_t number, DWORD* size) {
  std::lock_guard lock(m_mutex);
  auto block = FindLive(number);
  if (!block) return nullptr;
  block->accessCount++;
  if (size) *size = block->size;
  return block->bytes.get();
}

bool DataTable::Unaccess(std::uintptr_t number) {
  std::lock_guard lock(m_mutex);
  // Looks past the freed mark, unlike the other calls: a block freed while accessed still needs
  // its last Unaccess, which removes it.
  auto block = m_blocks.Find(number);
  if (!block || block->accessCount == 0) return false;
  if (--block->accessCount == 0 && block->freed) RemoveBlock(number);
  return true;
}

std::optional<DWORD> DataTable::Read(std::uintptr_t number, BYTE* destination, DWORD capacity, DWORD offset) const {
  std::lock_guard lock(m_mutex);
  auto block = FindLive(number);
  if (!block || offset > block->size) return std::nullopt;
  // The size asked for this way is that of the whole block, whatever the offset.
  if (!destination) return block->size;
  const DWORD count = std::min(capacity, block->size - offset);
  std::memcpy(destination, block->bytes.get() + offset, count);
  return count;
}

DataTable::WriteResult DataTable::Write(std::uintptr_t number, const BYTE* source, DWORD size, DWORD offset,
                                        DWORD& owner) {
  std::lock_guard lock(m_mutex);
  auto block = FindLive(number);
  if (!block) return WriteResult::Refused;
  // Set before the refusals below, so that DdeAddData can record the error with the owner.
  owner = block->owner;
  if (!block->writable || (size != 0 && !source)) return WriteResult::Refused;
  // Subtracting instead of adding avoids wrap-around: offset 0xFFFFFFF0 plus size 0x20 would come
  // out as 0x10 in a DWORD and pass.
  if (offset > kMaxDataSize || size > kMaxDataSize - offset) return WriteResult::TooLarge;
  const DWORD end = offset + size;
  // Writing 2 bytes at offset 8 of a 4-byte block gives end 10, with bytes 4 to 7 zero. An offset
  // past the end grows the block even when size is 0.
  if (end > block->size) {
    // Growing replaces the buffer, which would leave pointers given out by Access dangling.
    if (block->accessCount > 0) return WriteResult::Refused;
    std::unique_ptr<BYTE[]> grown(new BYTE[end]());
    std::memcpy(grown.get(), block->bytes.get(), block->size);
    block->bytes = std::move(grown);
    block->size = end;
  }
  if (size != 0) std::memcpy(block->bytes.get() + offset, source, size);
  return WriteResult::Written;
}

bool DataTable::Free(std::uintptr_t number) {
  std::lock_guard lock(m_mutex);
  auto block = FindLive(number);
  if (!block) return false;
  if (block->accessCount > 0) {
    block->freed = true;
  } else {
    RemoveBlock(number);
  }
  return true;
}

// Removes the block at once, whatever its access count, where Free would wait.
void DataTable::Discard(std::uintptr_t number) {
  std::lock_guard lock(m_mutex);
  RemoveBlock(number);
}

void DataTable::FreeAllOf(DWORD owner) {
  std::lock_guard lock(m_mutex);
  // Collected first, because RemoveBlock erases from m_numbers and would invalidate the loop's
  // iterator.
  std::vector<std::uintptr_t> owned;
  for (const std::uintptr_t number : m_numbers) {
    if (m_blocks.Find(number)->owner == owner) owned.push_back(number);
  }
  for (const std::uintptr_t number : owned) RemoveBlock(number);
}

std::uintptr_t DataTable::TakeOver(std::uintptr_t number) {
  std::lock_guard lock(m_mutex);
  auto block = FindLive(number);
  if (!block) return 0;
  block->writable = false;  // the owner may only read what it has handed on
  // The owner's handle stays valid but is now read-only; the copy has owner 0 and is not writable.
  if (block->appOwned) {
    auto copy = std::make_shared<Block>();
    copy->bytes.reset(new BYTE[std::max<DWORD>(block->size, 1)]());
    std::memcpy(copy->bytes.get(), block->bytes.get(), block->size);
    copy->size = block->size;
    return AddBlock(std::move(copy));
  }
  // The bytes move to a new number without copying. The local pointer keeps the block alive in
  // between, and the old number no longer finds it.
  RemoveBlock(number);
  block->owner = 0;
  block->accessCount = 0;
  return AddBlock(std::move(block));
}

void DataTable::GiveTo(std::uintptr_t number, DWORD owner) {
  std::lock_guard lock(m_mutex);
  // Only the owner changes: a block that came through TakeOver stays read-only, so its new owner
  // can read and free it but not add to it.
  if (auto block = FindLive(number)) block->owner = owner;
}

std::shared_ptr<DataTable::Block> DataTable::FindLive(std::uintptr_t number) const {
  auto block = m_blocks.Find(number);
  return block && !block->freed ? block : nullptr;
}

std::uintptr_t DataTable::AddBlock(std::shared_ptr<Block> block) {
  const std::uintptr_t number = m_blocks.Add(std::move(block));
  // m_numbers mirrors the table so that FreeAllOf can walk it; a block that found no room is not
  // listed.
  if (number != 0) m_numbers.insert(number);
  return number;
}

void DataTable::RemoveBlock(std::uintptr_t number) {
  if (m_blocks.Remove(number)) m_numbers.erase(number);
}

LentData::~LentData() {
  // 0 means that nothing is held, as after Release or after being moved from.
  if (m_number != 0) DataTable::Instance().Discard(m_number);
}

}  // namespace nx::dde
