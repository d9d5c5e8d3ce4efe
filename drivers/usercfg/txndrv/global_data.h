// What all channels and devices of the driver share: the 256 global buffers (content, the
// byte position the steps use, and whether the buffer has start-up content) and the global
// profile (function blocks and format table). The whole is one block, in the binary project
// file at the driver's place and in the global swap file the editor reads. Every access holds
// the global-data lock.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/files/file.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/global_profile.h"
#include "tools/txnedit/model/model_types.h"

namespace nx::txndrv {

class TxnGlobalData {
 public:
  static constexpr std::size_t kBufferCount = txn::kBufferSlots;
  static constexpr std::size_t kLargestBuffer = txn::kMaxBufferBytes;

  TxnGlobalData() = default;
  TxnGlobalData(const TxnGlobalData&) = delete;
  TxnGlobalData& operator=(const TxnGlobalData&) = delete;

  // An index outside 0..255 names no buffer: sizes and pointers 0, every change refused.
  // The buffer's bytes copied into `out` (as many as fit); the count copied.
  std::size_t CopyData(std::size_t index, std::span<BYTE> out);
  std::size_t GetSize(std::size_t index);
  bool IsPresent(std::size_t index);
  // Replaces the content (at most 8192 bytes) and marks the buffer present.
  bool SetData(std::span<const BYTE> bytes, std::size_t index);
  DWORD GetPointer(std::size_t index);
  // Only a position below the size is taken.
  bool SetPointer(std::size_t index, DWORD position);

  // Every buffer empty (sizes, pointers, flags 0) and no function block.
  void Clear();

  // The block at the file's position: 256 u32 present flags, for each present buffer in
  // ascending order its u32 size and content, then the global profile record. False when
  // the file fails.
  bool SaveBlock(CFile* file);
  // Reads a block at the file's position: the flags replace the buffers' flags, each present
  // buffer takes its stored content (a buffer not in the block keeps its content), then the
  // function blocks are replaced by the record's. False, with the buffers unchanged and no
  // function block, on a damaged block or a size above 8192.
  bool LoadBlock(CFile* file);
  // The server's project load (Clear, then LoadBlock) or save (SaveBlock).
  bool LoadOrSaveForProject(bool load, CFile* file);

  // Runs `use` on the global profile under the lock (the step interpreter's function block
  // lookups, the editor hand-over).
  template <class Use>
  auto WithProfile(Use&& use) {
    std::lock_guard lock(m_lock);
    return use(m_profile);
  }

 private:
  struct Buffer {
    std::vector<BYTE> content;
    DWORD pointer = 0;
    bool present = false;
  };

  sync::OrderedMutex m_lock{sync::LockLevel::kDriverRegistry};
  std::array<Buffer, kBufferCount> m_buffers;
  txn::CTxnGlobalProfile m_profile;
};

// The driver process's global data, made on first use.
TxnGlobalData& GlobalData();

}  // namespace nx::txndrv
