/*
 * Keeps a working and a start-up copy for each numbered slot and moves the start-up copies to and
 * from a file. Setting one copy leaves the other alone, while loading a stored slot replaces both.
 * The setters report a bad slot or size by returning false; Transfer raises -1 instead.
 */
#include "tools/txnedit/model/slot_buffers.h"

#include <cstdint>

#include "tools/txnedit/model/record_io.h"

namespace nx::txn {
namespace {

// Both limits are inclusive of the last valid value: 8192 bytes in slot 255 fit, while 8193 bytes
// or slot 256 do not.
bool Fits(std::size_t size, std::size_t slot) { return slot < kBufferSlots && size <= kMaxBufferBytes; }

}  // namespace

bool SlotBuffers::SetWorking(const BYTE* data, std::size_t size, std::size_t slot) {
  if (!Fits(size, slot)) return false;
  // The source must not lie inside this same vector, which assign does not allow.
  m_working[slot].assign(data, data + size);
  return true;
}

bool SlotBuffers::SetStartup(const BYTE* data, std::size_t size, std::size_t slot) {
  if (!Fits(size, slot)) return false;
  m_startup[slot].assign(data, data + size);
  m_saved[slot] = 1;
  return true;
}

const BYTE* SlotBuffers::GetStartupData(std::size_t slot) const {
  return slot < kBufferSlots && !m_startup[slot].empty() ? m_startup[slot].data() : nullptr;
}

std::size_t SlotBuffers::GetStartupSize(std::size_t slot) const {
  return slot < kBufferSlots ? m_startup[slot].size() : 0;
}

std::vector<BYTE>* SlotBuffers::Working(std::size_t slot) { return slot < kBufferSlots ? &m_working[slot] : nullptr; }

bool SlotBuffers::SetPointer(std::size_t slot, DWORD position) {
  // An empty working copy takes no position, not even 0.
  if (slot >= kBufferSlots || position >= m_working[slot].size()) return false;
  m_pointers[slot] = position;
  return true;
}

void SlotBuffers::Clear(std::size_t slot) {
  if (slot >= kBufferSlots) return;
  m_working[slot].clear();
  m_startup[slot].clear();
  m_saved[slot] = 0;
  m_pointers[slot] = 0;
}

void SlotBuffers::ClearAll() {
  for (std::size_t slot = 0; slot < kBufferSlots; ++slot) Clear(slot);
}

void SlotBuffers::Transfer(CFile* file, bool reading, Unflagged unflagged) {
  using tables::records::Read;
  using tables::records::Write;
  if (!reading) {
    // The stored flag follows from the start-up copy being non-empty, not from m_saved, so a slot
    // set with zero bytes is stored as having none.
    for (std::size_t slot = 0; slot < kBufferSlots; ++slot) Write<std::uint32_t>(file, m_startup[slot].empty() ? 0 : 1);
    for (const std::vector<BYTE>& buffer : m_startup) {
      if (buffer.empty()) continue;
      Write<std::uint32_t>(file, static_cast<std::uint32_t>(buffer.size()));
      file->Write(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    return;
  }
  std::array<DWORD, kBufferSlots> flags{};
  // The flags stand together ahead of the contents. With slots 0 and 5 filled, 1024 bytes of flags
  // come first, then size and bytes of slot 0, then those of slot 5.
  for (DWORD& flag : flags) flag = Read<std::uint32_t>(file);
  for (std::size_t slot = 0; slot < kBufferSlots; ++slot) {
    if (flags[slot] == 0) {
      if (unflagged == Unflagged::kClear) Clear(slot);
      continue;
    }
    const auto size = Read<std::uint32_t>(file);
    CheckCount(file, size, 1, kMaxBufferBytes);
    std::vector<BYTE> contents(size);
    if (size != 0 && file->Read(contents.data(), size) != size) throw -1;
    // Copied before the move on the next line, which gives the vector's contents away. Slots
    // finished before a later one raises -1 keep their new contents.
    m_working[slot] = contents;
    m_startup[slot] = std::move(contents);
    m_saved[slot] = 1;
  }
}

}  // namespace nx::txn
