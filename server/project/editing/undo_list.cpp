/*
 * Moves undo records between a bounded queue, newest at the back, and a pool of spares, both
 * guarded by one lock. An edit takes a spare, fills it outside the lock and pushes it; taking the
 * edit back pops the record and returns it to the pool.
 */
#include "server/project/editing/undo_list.h"

namespace nx::project::editing {

std::unique_ptr<UndoRecord> CUndoList::TakeSpare(UndoKind kind, bool wasModified) {
  std::unique_ptr<UndoRecord> record;
  {
    std::lock_guard lock(m_lock);
    if (!m_spares.empty()) {
      record = std::move(m_spares.back());
      m_spares.pop_back();
    }
  }
  // Allocated after the lock is released; the resets below serve new and reused records alike.
  if (!record) record = std::make_unique<UndoRecord>();
  record->kind = kind;
  record->count = 0;
  record->data.SetLength(0);
  record->data.SeekToBegin();
  record->wasModified = wasModified;
  return record;
}

void CUndoList::GiveBack(std::unique_ptr<UndoRecord> record) {
  if (!record) return;
  std::lock_guard lock(m_lock);
  m_spares.push_back(std::move(record));
}

void CUndoList::Push(std::unique_ptr<UndoRecord> record) {
  std::lock_guard lock(m_lock);
  // The evicted record is destroyed here, not moved to the spares.
  if (static_cast<int>(m_records.size()) >= kCapacity) m_records.pop_front();
  m_records.push_back(std::move(record));
}

std::unique_ptr<UndoRecord> CUndoList::PopNewest() {
  std::lock_guard lock(m_lock);
  if (m_records.empty()) return nullptr;
  std::unique_ptr<UndoRecord> record = std::move(m_records.back());
  m_records.pop_back();
  return record;
}

int CUndoList::GetCount() const {
  std::lock_guard lock(m_lock);
  return static_cast<int>(m_records.size());
}

void CUndoList::Clear() {
  std::lock_guard lock(m_lock);
  m_records.clear();
  m_spares.clear();
}

}  // namespace nx::project::editing
