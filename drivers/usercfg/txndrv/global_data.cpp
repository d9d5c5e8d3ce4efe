#include "drivers/usercfg/txndrv/global_data.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "common/tables/record_fields.h"
#include "tools/txnedit/model/record_io.h"

namespace nx::txndrv {
namespace {

using tables::records::Read;
using tables::records::Write;

// The buffers' part of a block as read, before it replaces anything.
struct StoredBuffers {
  std::array<bool, TxnGlobalData::kBufferCount> present{};
  std::array<std::optional<std::vector<BYTE>>, TxnGlobalData::kBufferCount> contents;
};

// Raises -1 on a short file or a size above 8192.
StoredBuffers ReadBuffers(CFile* file) {
  StoredBuffers stored;
  for (bool& flag : stored.present) flag = Read<std::uint32_t>(file) != 0;
  for (std::size_t i = 0; i < TxnGlobalData::kBufferCount; ++i) {
    if (!stored.present[i]) continue;
    const auto size = Read<std::uint32_t>(file);
    txn::CheckCount(file, size, 1, TxnGlobalData::kLargestBuffer);
    std::vector<BYTE> content(size);
    if (size != 0 && file->Read(content.data(), size) != size) throw -1;
    stored.contents[i] = std::move(content);
  }
  return stored;
}

}  // namespace

std::size_t TxnGlobalData::CopyData(std::size_t index, std::span<BYTE> out) {
  if (index >= kBufferCount) return 0;
  std::lock_guard lock(m_lock);
  const std::vector<BYTE>& content = m_buffers[index].content;
  const std::size_t n = std::min(content.size(), out.size());
  if (n != 0) std::memcpy(out.data(), content.data(), n);
  return n;
}

std::size_t TxnGlobalData::GetSize(std::size_t index) {
  if (index >= kBufferCount) return 0;
  std::lock_guard lock(m_lock);
  return m_buffers[index].content.size();
}

bool TxnGlobalData::IsPresent(std::size_t index) {
  if (index >= kBufferCount) return false;
  std::lock_guard lock(m_lock);
  return m_buffers[index].present;
}

bool TxnGlobalData::SetData(std::span<const BYTE> bytes, std::size_t index) {
  if (index >= kBufferCount || bytes.size() > kLargestBuffer) return false;
  std::lock_guard lock(m_lock);
  Buffer& buffer = m_buffers[index];
  buffer.content.assign(bytes.begin(), bytes.end());
  buffer.present = true;
  return true;
}

DWORD TxnGlobalData::GetPointer(std::size_t index) {
  if (index >= kBufferCount) return 0;
  std::lock_guard lock(m_lock);
  return m_buffers[index].pointer;
}

bool TxnGlobalData::SetPointer(std::size_t index, DWORD position) {
  if (index >= kBufferCount) return false;
  std::lock_guard lock(m_lock);
  Buffer& buffer = m_buffers[index];
  if (position >= buffer.content.size()) return false;
  buffer.pointer = position;
  return true;
}

void TxnGlobalData::Clear() {
  std::lock_guard lock(m_lock);
  for (Buffer& buffer : m_buffers) buffer = Buffer{};
  m_profile.RemoveAllFunctionBlocks();
}

bool TxnGlobalData::SaveBlock(CFile* file) {
  std::lock_guard lock(m_lock);
  try {
    for (const Buffer& buffer : m_buffers) Write<std::uint32_t>(file, buffer.present ? 1 : 0);
    for (const Buffer& buffer : m_buffers) {
      if (!buffer.present) continue;
      Write<std::uint32_t>(file, static_cast<std::uint32_t>(buffer.content.size()));
      if (!buffer.content.empty()) file->Write(buffer.content.data(), static_cast<UINT>(buffer.content.size()));
    }
    return m_profile.Save(file, false) != 0;
  } catch (...) {
    return false;
  }
}

bool TxnGlobalData::LoadBlock(CFile* file) {
  std::lock_guard lock(m_lock);
  try {
    StoredBuffers stored = ReadBuffers(file);
    m_profile.RemoveAllFunctionBlocks();
    {
      // Function blocks carry no file version of their own: they are read as current ones.
      txn::ProfileFileVersionScope scope(txn::kProfileFileVersion);
      m_profile.Load(file, false);
    }
    for (std::size_t i = 0; i < kBufferCount; ++i) {
      Buffer& buffer = m_buffers[i];
      buffer.present = stored.present[i];
      if (!stored.contents[i]) continue;
      buffer.content = std::move(*stored.contents[i]);
      if (buffer.pointer >= buffer.content.size()) buffer.pointer = 0;
    }
    return true;
  } catch (...) {
    m_profile.RemoveAllFunctionBlocks();
    return false;
  }
}

bool TxnGlobalData::LoadOrSaveForProject(bool load, CFile* file) {
  if (!load) return SaveBlock(file);
  Clear();
  return LoadBlock(file);
}

TxnGlobalData& GlobalData() {
  static TxnGlobalData data;
  return data;
}

}  // namespace nx::txndrv
