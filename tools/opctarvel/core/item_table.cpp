/*
 * Stores a group's item records in the order they were added, with a hash index from client handle
 * to row position. The public methods here hold the lock for their whole work and hand out copies,
 * so the client's and the server's threads can call them at the same time. The index must match
 * the rows whenever the lock is free. Remove and SetActive raise the change counter as deliveries
 * do.
 */
#include "tools/opctarvel/core/item_table.h"

#include <mutex>
#include <unordered_set>

namespace nx::opctarvel {
namespace {

// Messages kept for the event pane before older ones are dropped.
constexpr std::size_t kMessageLimit = 1000;

}  // namespace

OPCHANDLE ItemTable::Add(ItemRecord record) {
  std::lock_guard lock(m_lock);
  // Overwrites any handle the caller put in the record. Counting starts at 1, so 0 stays free to
  // mean a refused item.
  record.clientHandle = m_nextHandle++;
  // The size before the push is the new row's position: with three rows present, it is 3.
  m_index.emplace(record.clientHandle, m_rows.size());
  m_rows.push_back(std::move(record));
  return m_rows.back().clientHandle;
}

void ItemTable::Remove(const std::vector<OPCHANDLE>& clientHandles) {
  std::lock_guard lock(m_lock);
  const std::unordered_set<OPCHANDLE> removed(clientHandles.begin(), clientHandles.end());
  std::erase_if(m_rows, [&removed](const ItemRecord& record) { return removed.contains(record.clientHandle); });
  // Erasing shifts later rows, so the whole index is rebuilt: when handle 2 goes from rows 1, 2,
  // 3, handle 3 moves from position 2 to 1. Unknown or repeated handles do no harm.
  m_index.clear();
  for (std::size_t i = 0; i < m_rows.size(); ++i) m_index.emplace(m_rows[i].clientHandle, i);
  ++m_changes;
}

// The caller must hold m_lock and drop the pointer before releasing it, since Add and Remove can
// move the rows.
ItemRecord* ItemTable::FindLocked(OPCHANDLE clientHandle) {
  const auto found = m_index.find(clientHandle);
  return found == m_index.end() ? nullptr : &m_rows[found->second];
}

void ItemTable::SetAdded(OPCHANDLE clientHandle, OPCHANDLE serverHandle, VARTYPE canonicalType, DWORD accessRights) {
  std::lock_guard lock(m_lock);
  if (ItemRecord* record = FindLocked(clientHandle)) {
    record->serverHandle = serverHandle;
    record->canonicalType = canonicalType;
    record->accessRights = accessRights;
  }
}

void ItemTable::SetActive(OPCHANDLE clientHandle, bool active) {
  std::lock_guard lock(m_lock);
  if (ItemRecord* record = FindLocked(clientHandle)) record->active = active;
  ++m_changes;
}

bool ItemTable::Deliver(OPCHANDLE clientHandle, const VARIANT& value, WORD quality, const FILETIME& timestamp) {
  std::lock_guard lock(m_lock);
  ItemRecord* record = FindLocked(clientHandle);
  // A late delivery for a removed item changes nothing, not even the counter.
  if (record == nullptr) return false;
  record->value.Assign(value);
  record->quality = quality;
  record->timestamp = timestamp;
  ++record->updateCount;
  ++m_changes;
  return true;
}

void ItemTable::SetError(OPCHANDLE clientHandle, HRESULT error) {
  std::lock_guard lock(m_lock);
  if (ItemRecord* record = FindLocked(clientHandle)) record->lastError = error;
}

std::size_t ItemTable::Count() const {
  std::lock_guard lock(m_lock);
  return m_rows.size();
}

bool ItemTable::Row(std::size_t row, ItemRecord& record) const {
  std::lock_guard lock(m_lock);
  if (row >= m_rows.size()) return false;
  record = m_rows[row];
  return true;
}

bool ItemTable::Find(OPCHANDLE clientHandle, ItemRecord& record) const {
  std::lock_guard lock(m_lock);
  const auto found = m_index.find(clientHandle);
  if (found == m_index.end()) return false;
  record = m_rows[found->second];
  return true;
}

// Unknown handles are skipped, so the result can be shorter than the input and positions may not
// match: 1, 9, 3 without a 9 in the table gives two handles.
std::vector<OPCHANDLE> ItemTable::ServerHandles(const std::vector<OPCHANDLE>& clientHandles) const {
  std::lock_guard lock(m_lock);
  std::vector<OPCHANDLE> handles;
  for (const OPCHANDLE client : clientHandles) {
    const auto found = m_index.find(client);
    if (found != m_index.end()) handles.push_back(m_rows[found->second].serverHandle);
  }
  return handles;
}

std::vector<OPCHANDLE> ItemTable::ClientHandles() const {
  std::lock_guard lock(m_lock);
  std::vector<OPCHANDLE> handles;
  handles.reserve(m_rows.size());
  for (const ItemRecord& record : m_rows) handles.push_back(record.clientHandle);
  return handles;
}

void ItemTable::AddMessage(std::u16string text) {
  std::lock_guard lock(m_lock);
  if (m_messages.size() >= kMessageLimit) m_messages.pop_front();
  m_messages.push_back(std::move(text));
}

std::vector<std::u16string> ItemTable::TakeMessages() {
  std::lock_guard lock(m_lock);
  // Copying and clearing under one lock means a message added meanwhile lands in the next batch
  // instead of being lost.
  std::vector<std::u16string> taken(m_messages.begin(), m_messages.end());
  m_messages.clear();
  return taken;
}

}  // namespace nx::opctarvel
