// The byte buffers the steps of a run work on: the channel's read, write and retransmit
// buffers with their pointers, the device profile's scratch buffers and rolling buffer, and
// the driver's global buffers. Every buffer keeps at most 8192 bytes.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/win/types.h"
#include "tools/txnedit/model/device_profile.h"
#include "tools/txnedit/model/steps.h"

namespace nx::txndrv {

class TxnGlobalData;

class TxnStepBuffers {
 public:
  explicit TxnStepBuffers(TxnGlobalData& globals);

  void SetProfile(txn::CTxnDeviceProfile* profile) { m_profile = profile; }
  txn::CTxnDeviceProfile* Profile() const { return m_profile; }

  std::vector<BYTE>& Read() { return m_read; }
  std::vector<BYTE>& Write() { return m_write; }
  std::vector<BYTE>& Retransmit() { return m_retransmit; }
  void ResetPointers() { m_readPointer = m_writePointer = 0; }

  // The bytes of a buffer (read, write, scratch, global or rolling; `slot` names the scratch
  // or global buffer); a global buffer is copied into `copy` first. Empty for a kind or slot
  // that names no buffer.
  std::span<const BYTE> Bytes(DWORD kind, std::size_t slot, std::vector<BYTE>& copy);
  std::span<const BYTE> Bytes(const txn::BufferRef& ref, std::vector<BYTE>& copy) {
    return Bytes(ref.kind, SlotOf(ref), copy);
  }
  // The pointer of a buffer; 0 for the rolling buffer and names of no buffer.
  DWORD Pointer(DWORD kind, std::size_t slot) const;
  // Only a position below the buffer's size is taken.
  bool SetPointer(DWORD kind, std::size_t slot, DWORD position);

  // Appends to the read, write or rolling buffer; false (nothing appended) past 8192 bytes
  // or for another kind.
  bool Append(DWORD kind, std::span<const BYTE> bytes);
  // Replaces the whole content of any buffer but the rolling one; false past 8192 bytes or
  // for a name of no buffer.
  bool Replace(DWORD kind, std::size_t slot, std::span<const BYTE> bytes);

  static std::size_t SlotOf(const txn::BufferRef& ref) {
    return ref.kind == txn::kBufferGlobal ? ref.globalIndex : ref.scratchIndex;
  }

 private:
  TxnGlobalData& m_globals;
  txn::CTxnDeviceProfile* m_profile = nullptr;
  std::vector<BYTE> m_read;
  std::vector<BYTE> m_write;
  std::vector<BYTE> m_retransmit;
  DWORD m_readPointer = 0;
  DWORD m_writePointer = 0;
};

}  // namespace nx::txndrv
