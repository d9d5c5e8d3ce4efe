// The 256 numbered buffers of a device (scratch buffers) or of the driver (global buffers):
// each slot has a working copy the driver changes while it runs and a start-up copy that is
// stored, with a flag saying it has contents.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/files/file.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/model_types.h"

namespace nx::txn {

class SlotBuffers {
 public:
  // Copy `size` bytes into a slot's working or start-up copy (the latter also sets its flag);
  // false for a slot above 255 or more than 8192 bytes.
  bool SetWorking(const BYTE* data, std::size_t size, std::size_t slot);
  bool SetStartup(const BYTE* data, std::size_t size, std::size_t slot);
  // Null when the slot is empty or out of range.
  const BYTE* GetStartupData(std::size_t slot) const;
  std::size_t GetStartupSize(std::size_t slot) const;
  // Null outside 0..255.
  std::vector<BYTE>* Working(std::size_t slot);
  void Clear(std::size_t slot);
  void ClearAll();
  // The driver's byte position in a slot's working copy; never stored. 0 outside 0..255.
  DWORD GetPointer(std::size_t slot) const { return slot < kBufferSlots ? m_pointers[slot] : 0; }
  // Only a position below the working copy's size is taken.
  bool SetPointer(std::size_t slot, DWORD position);

  // What to do with a slot whose stored flag is 0.
  enum class Unflagged { kClear, kKeep };
  // The buffer section: 256 u32 flags (1 exactly for a non-empty start-up copy), then for
  // each flagged slot its u32 size and bytes, read into both copies. Raises -1 on damage.
  void Transfer(CFile* file, bool reading, Unflagged unflagged);

 private:
  std::array<std::vector<BYTE>, kBufferSlots> m_working;
  std::array<std::vector<BYTE>, kBufferSlots> m_startup;
  std::array<DWORD, kBufferSlots> m_saved{};
  std::array<DWORD, kBufferSlots> m_pointers{};
};

}  // namespace nx::txn
