#include "drivers/usercfg/txndrv/step_buffers.h"

#include "drivers/usercfg/txndrv/global_data.h"

namespace nx::txndrv {
namespace {

using txn::kMaxBufferBytes;

bool AppendBounded(std::vector<BYTE>& buffer, std::span<const BYTE> bytes) {
  if (buffer.size() + bytes.size() > kMaxBufferBytes) return false;
  buffer.insert(buffer.end(), bytes.begin(), bytes.end());
  return true;
}

}  // namespace

TxnStepBuffers::TxnStepBuffers(TxnGlobalData& globals) : m_globals(globals) {
  m_read.reserve(kMaxBufferBytes);
  m_write.reserve(kMaxBufferBytes);
  m_retransmit.reserve(kMaxBufferBytes);
}

std::span<const BYTE> TxnStepBuffers::Bytes(DWORD kind, std::size_t slot, std::vector<BYTE>& copy) {
  switch (kind) {
    case txn::kBufferRead:
      return m_read;
    case txn::kBufferWrite:
      return m_write;
    case txn::kBufferScratch: {
      const std::vector<BYTE>* scratch = m_profile != nullptr ? m_profile->GetScratchBuffer(slot) : nullptr;
      return scratch != nullptr ? std::span<const BYTE>(*scratch) : std::span<const BYTE>();
    }
    case txn::kBufferGlobal:
      copy.resize(kMaxBufferBytes);
      copy.resize(m_globals.CopyData(slot, copy));
      return copy;
    case txn::kBufferRolling:
      if (m_profile == nullptr || m_profile->GetRollingBufferSize() == 0) return {};
      return {m_profile->GetRollingBufferData(), m_profile->GetRollingBufferSize()};
    default:
      return {};
  }
}

DWORD TxnStepBuffers::Pointer(DWORD kind, std::size_t slot) const {
  switch (kind) {
    case txn::kBufferRead:
      return m_readPointer;
    case txn::kBufferWrite:
      return m_writePointer;
    case txn::kBufferScratch:
      return m_profile != nullptr ? m_profile->GetScratchPointer(slot) : 0;
    case txn::kBufferGlobal:
      return m_globals.GetPointer(slot);
    default:
      return 0;
  }
}

bool TxnStepBuffers::SetPointer(DWORD kind, std::size_t slot, DWORD position) {
  switch (kind) {
    case txn::kBufferRead:
      if (position >= m_read.size()) return false;
      m_readPointer = position;
      return true;
    case txn::kBufferWrite:
      if (position >= m_write.size()) return false;
      m_writePointer = position;
      return true;
    case txn::kBufferScratch:
      return m_profile != nullptr && m_profile->SetScratchPointer(slot, position);
    case txn::kBufferGlobal:
      return m_globals.SetPointer(slot, position);
    default:
      return false;
  }
}

bool TxnStepBuffers::Append(DWORD kind, std::span<const BYTE> bytes) {
  switch (kind) {
    case txn::kBufferRead:
      return AppendBounded(m_read, bytes);
    case txn::kBufferWrite:
      return AppendBounded(m_write, bytes);
    case txn::kBufferRolling:
      return m_profile != nullptr && m_profile->AppendRollingBuffer(bytes.data(), bytes.size());
    default:
      return false;
  }
}

bool TxnStepBuffers::Replace(DWORD kind, std::size_t slot, std::span<const BYTE> bytes) {
  if (bytes.size() > kMaxBufferBytes) return false;
  switch (kind) {
    case txn::kBufferRead:
      m_read.assign(bytes.begin(), bytes.end());
      return true;
    case txn::kBufferWrite:
      m_write.assign(bytes.begin(), bytes.end());
      return true;
    case txn::kBufferScratch:
      return m_profile != nullptr && m_profile->SetScratchBuffer(bytes.data(), bytes.size(), slot);
    case txn::kBufferGlobal:
      return m_globals.SetData(bytes, slot);
    default:
      return false;
  }
}

}  // namespace nx::txndrv
