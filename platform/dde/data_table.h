// The process-wide table behind data handles: blocks of bytes owned by an instance, or by the
// library while they travel to a callback. Owner 0 stands for the library.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>

#include "platform/sync/handle_table.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::dde {

// The largest block a data handle holds.
inline constexpr DWORD kMaxDataSize = 64u << 20;

class DataTable {
 public:
  static DataTable& Instance();

  // A new handle holding `size` bytes copied from `source` (zeros without one); 0 when the
  // size is above kMaxDataSize or the table is full.
  std::uintptr_t Create(DWORD owner, const BYTE* source, DWORD size, bool appOwned);

  // The bytes until Unaccess; null for an unknown or freed handle.
  BYTE* Access(std::uintptr_t number, DWORD* size);
  bool Unaccess(std::uintptr_t number);
  // Copies from `offset` on (at most `capacity` bytes) and returns the count; without a
  // destination, the size. Nothing for an unknown handle or an offset past the end.
  std::optional<DWORD> Read(std::uintptr_t number, BYTE* destination, DWORD capacity, DWORD offset) const;

  enum class WriteResult { Written, Refused, TooLarge };
  // Writes `size` bytes at `offset` into a block its owner has not handed to the library,
  // growing it (zero-filled) as needed; a block still accessed does not grow (Refused).
  // `owner` receives the block's owner when the number names a live block.
  WriteResult Write(std::uintptr_t number, const BYTE* source, DWORD size, DWORD offset, DWORD& owner);

  // An owner's free: a block still accessed stays readable until its last Unaccess.
  bool Free(std::uintptr_t number);
  // The library's free, after the callback that was lent the block has returned.
  void Discard(std::uintptr_t number);
  void FreeAllOf(DWORD owner);

  // Takes a handle that a callback hands to the library: the library gets a handle of its own
  // to the same bytes. The original handle is gone, unless its owner keeps it (HDATA_APPOWNED),
  // in which case the library's handle holds a copy. 0 when the number names no data.
  std::uintptr_t TakeOver(std::uintptr_t number);
  // Gives a library-owned handle to an instance (the result of a synchronous request).
  void GiveTo(std::uintptr_t number, DWORD owner);

 private:
  struct Block {
    std::unique_ptr<BYTE[]> bytes;
    DWORD size = 0;
    DWORD owner = 0;
    bool appOwned = false;
    bool writable = false;  // its owner made it and has not handed it on
    unsigned accessCount = 0;
    bool freed = false;  // freed by its owner while accessed
  };

  // A live (not freed) block. Mutex held.
  std::shared_ptr<Block> FindLive(std::uintptr_t number) const;
  std::uintptr_t AddBlock(std::shared_ptr<Block> block);
  void RemoveBlock(std::uintptr_t number);

  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPlatformState};
  sync::HandleTable<Block> m_blocks;
  std::unordered_set<std::uintptr_t> m_numbers;
};

// A library-owned data handle lent to a callback, discarded when the holder goes.
class LentData {
 public:
  LentData() = default;
  explicit LentData(std::uintptr_t number) : m_number(number) {}
  LentData(LentData&& other) noexcept : m_number(std::exchange(other.m_number, 0)) {}
  LentData& operator=(LentData&& other) noexcept {
    std::swap(m_number, other.m_number);
    return *this;
  }
  ~LentData();

  std::uintptr_t Number() const { return m_number; }
  // Hands the handle on; the holder no longer discards it.
  std::uintptr_t Release() { return std::exchange(m_number, 0); }

 private:
  std::uintptr_t m_number = 0;
};

}  // namespace nx::dde
