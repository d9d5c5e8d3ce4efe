/*
 * Implements resizable memory blocks behind number handles. A table maps each handle to a shared
 * GlobalBlock, whose destructor returns the bytes to GlobalMemory(). The lock, unlock, size and
 * resize calls first look the handle up, then work on the block's fields under BlockMutex;
 * failures are reported through SetLastError.
 */
#include "platform/com/hglobal.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "platform/sync/handle_table.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/last_error.h"

namespace nx::com {

TrackedHeap& GlobalMemory() {
  // Never destroyed: blocks freed by static destructors at exit still find it.
  static TrackedHeap& heap = *new TrackedHeap;
  return heap;
}

namespace {

struct GlobalBlock {
  void* data = nullptr;
  SIZE_T size = 0;
  DWORD locks = 0;
  ~GlobalBlock() { GlobalMemory().Free(data); }
};

sync::HandleTable<GlobalBlock>& Blocks() {
  static auto& table = *new sync::HandleTable<GlobalBlock>;
  return table;
}

// Guards the fields of every block (the table guards only which handles exist).
nx::sync::OrderedMutex& BlockMutex() {
  static auto& mutex = *new nx::sync::OrderedMutex(nx::sync::LockLevel::kPlatformState);
  return mutex;
}

std::uintptr_t NumberOf(HGLOBAL memory) { return reinterpret_cast<std::uintptr_t>(memory); }

// The returned shared_ptr keeps the block alive for the caller even if another thread frees the
// handle meanwhile.
std::shared_ptr<GlobalBlock> Find(HGLOBAL memory) {
  auto block = Blocks().Find(NumberOf(memory));
  if (!block) SetLastError(ERROR_INVALID_HANDLE);
  return block;
}

}  // namespace
}  // namespace nx::com

using nx::com::GlobalBlock;

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  auto block = std::make_shared<GlobalBlock>();
  block->data = nx::com::GlobalMemory().Allocate(bytes);
  if (block->data == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block->size = bytes;
  if ((flags & GMEM_ZEROINIT) != 0) std::memset(block->data, 0, bytes);
  const std::uintptr_t number = nx::com::Blocks().Add(std::move(block));
  // No explicit free is needed here: the bytes go with the last shared_ptr to the block.
  if (number == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(number);
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
  auto block = nx::com::Find(memory);
  if (!block) return nullptr;
  if ((flags & GMEM_MODIFY) != 0) return memory;
  std::lock_guard lock(nx::com::BlockMutex());
  // Resizing may move the bytes, which would leave an address obtained from GlobalLock dangling.
  if (block->locks != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  void* moved = nx::com::GlobalMemory().Reallocate(block->data, bytes);
  if (moved == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // block->size is still the old size here: growing from 16 to 24 bytes clears bytes 16 to 23.
  if ((flags & GMEM_ZEROINIT) != 0 && bytes > block->size) {
    std::memset(static_cast<BYTE*>(moved) + block->size, 0, bytes - block->size);
  }
  block->data = moved;
  block->size = bytes;
  return memory;
}

LPVOID GlobalLock(HGLOBAL memory) {
  auto block = nx::com::Find(memory);
  if (!block) return nullptr;
  std::lock_guard lock(nx::com::BlockMutex());
  ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  auto block = nx::com::Find(memory);
  if (!block) return FALSE;
  std::lock_guard lock(nx::com::BlockMutex());
  if (block->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--block->locks != 0) return TRUE;
  // FALSE also reports a block that was not locked, so the error is cleared to tell the last
  // unlock apart from ERROR_NOT_LOCKED.
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  auto block = nx::com::Find(memory);
  if (!block) return 0;
  std::lock_guard lock(nx::com::BlockMutex());
  return block->size;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  // Removal ignores the lock count. The bytes are freed once no running call still holds a
  // shared_ptr to the block.
  if (!nx::com::Blocks().Remove(nx::com::NumberOf(memory))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  return nullptr;
}
