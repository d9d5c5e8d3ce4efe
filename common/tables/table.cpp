/*
 * Keeps pointers to records sorted by name without regard to case, so that lookups can use binary
 * search. The table owns its records: clearing it deletes them, while removing one hands it back
 * to the caller. Methods that lock call each other, so one thread must be able to take the table
 * lock repeatedly. Changes and references are passed up to the owner table, if there is one.
 */
#include "common/tables/table.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "common/tables/table_lock.h"
#include "common/tables/table_obj.h"
#include "platform/text/compare.h"

// A step of at least 1 makes Grow really add room. An untracked table ignores SetModified.
CTable::CTable(short recordType, bool tracked, int growStep)
    : m_flags(tracked ? 0 : kUntracked),
      m_growStep(std::max(growStep, 1)),
      m_recordType(recordType),
      m_lock(nx::sync::LockLevel::kRecords) {}

CTable::~CTable() { DeleteAll(); }

// Gives the position after all equal names, so records with the same name keep the order they were
// added in. With Ant, bee, Bee, cat, a new BEE goes to 3, while LowerBound gives 1.
int CTable::FindInsertPos(CTableObj* record) const {
  const WCHAR* name = record->GetName();
  int low = 0;
  int high = GetCount();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (lstrcmpiW(m_records[middle]->GetName(), name) <= 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

int CTable::LowerBound(const WCHAR* name) const {
  int low = 0;
  int high = GetCount();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (lstrcmpiW(m_records[middle]->GetName(), name) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// Without a copy to give, operator= skips the record.
CTableObj* CTable::CopyRecord(int /*index*/) const { return nullptr; }

CTableObj* CTable::GetAt(int index) const {
  nx::tables::TableLock lock(*this);
  return index >= 0 && index < GetCount() ? m_records[index] : nullptr;
}

// Copies the pointers, not the records: the list stays the same when the table changes, but a
// record deleted meanwhile leaves a dangling pointer in it.
std::vector<CTableObj*> CTable::GetRecords() const {
  nx::tables::TableLock lock(*this);
  return m_records;
}

// Does not sort: the caller picks an index that fits the name. The pointer stored there before is
// simply overwritten; InsertAt and operator= pass a slot that holds null.
void CTable::SetAt(int index, CTableObj* record) {
  if (record == nullptr || index < 0 || index >= GetCount()) return;
  m_records[index] = record;
  record->SetTable(this);
  SetModified(true);
}

int CTable::Add(CTableObj* record) {
  if (record == nullptr) return -1;
  nx::tables::TableLock lock(*this);
  return InsertAt(FindInsertPos(record), record);
}

int CTable::InsertAt(int index, CTableObj* record) {
  if (record == nullptr || index < 0 || index > GetCount()) return -1;
  // Making room first lets an allocation failure come back as -1 instead of an exception from the
  // insert.
  if (!Grow()) return -1;
  // The null only opens the slot, since SetAt accepts existing positions alone and does the
  // linking and marking.
  m_records.insert(m_records.begin() + index, nullptr);
  SetAt(index, record);
  return index;
}

bool CTable::Grow() {
  if (m_records.size() < m_records.capacity()) return true;
  try {
    m_records.reserve(m_records.capacity() + static_cast<std::size_t>(m_growStep));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// The search starts from the record's current name, so the name must still fit the place where the
// record was sorted in.
void CTable::Remove(CTableObj* record) {
  if (record == nullptr) return;
  nx::tables::TableLock lock(*this);
  // Several records may share a name in different case: take out this one, not the first.
  const WCHAR* name = record->GetName();
  for (int i = LowerBound(name); i < GetCount() && lstrcmpiW(m_records[i]->GetName(), name) == 0; ++i) {
    if (m_records[i] == record) {
      RemoveAt(i);
      return;
    }
  }
}

void CTable::RemoveAt(int index) {
  nx::tables::TableLock lock(*this);
  if (index < 0 || index >= GetCount()) return;
  // The record itself lives on and now belongs to the caller.
  m_records[index]->SetTable(nullptr);
  m_records.erase(m_records.begin() + index);
  // The selection follows its record: with 5 selected, removing 3 makes it 4, and removing 5
  // clears it to -1.
  if (m_selected > index)
    --m_selected;
  else if (m_selected == index)
    m_selected = -1;
  SetModified(true);
}

void CTable::Delete(CTableObj* record) {
  if (record == nullptr) return;
  // Must precede the delete, because it reads the record's name and takes its pointer out of the
  // table.
  Remove(record);
  delete record;
}

void CTable::DestroyRecords() {
  std::vector<CTableObj*> records;
  // The table is already empty while the records are destroyed, and each is detached first, so no
  // destructor meets a half-cleared list.
  records.swap(m_records);
  for (CTableObj* record : records) {
    if (record == nullptr) continue;
    record->SetTable(nullptr);
    delete record;
  }
}

void CTable::DeleteAll() {
  nx::tables::TableLock lock(*this);
  DestroyRecords();
  // Cleared before SetModified, which does nothing while the loading flag is set.
  m_flags &= static_cast<BYTE>(~kLoading);
  m_selected = -1;
  m_refCount = 0;
  SetModified(false);
}

// Drops the old records even if the allocation then fails. A negative count turns into a huge size
// and ends in false through length_error.
bool CTable::AllocateExactly(int count) {
  DestroyRecords();
  try {
    std::vector<CTableObj*> records;
    records.reserve(static_cast<std::size_t>(count));
    m_records.swap(records);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// Returns the first of several equal names. The index is written only on success and may be null.
CTableObj* CTable::Find(const WCHAR* name, int* index) const {
  nx::tables::TableLock lock(*this);
  const int at = LowerBound(name);
  if (at >= GetCount() || lstrcmpiW(m_records[at]->GetName(), name) != 0) return nullptr;
  if (index) *index = at;
  return m_records[at];
}

void CTable::SetModified(bool modified) {
  nx::tables::TableLock lock(*this);
  if ((m_flags & (kLoading | kUntracked)) != 0) return;
  // Stopping when nothing changes means the owner hears only of the step from unmodified to
  // modified; clearing is not passed on.
  if (((m_flags & kModified) != 0) == modified) return;
  if (!modified) {
    m_flags &= static_cast<BYTE>(~kModified);
    return;
  }
  m_flags |= kModified;
  if (m_owner) m_owner->SetModified(true);
}

bool CTable::IsModified() {
  nx::tables::TableLock lock(*this);
  if ((m_flags & kModified) != 0) return true;
  // A record can be changed without the table's own flag being set, so the records are asked too.
  return std::any_of(m_records.begin(), m_records.end(),
                     [](CTableObj* record) { return record && record->IsModified(); });
}

void CTable::AddRef() {
  nx::tables::TableLock lock(*this);
  ++m_refCount;
  if (m_owner) m_owner->AddRef();
}

// Only counts, here and in the owner; reaching zero deletes nothing.
void CTable::Release() {
  nx::tables::TableLock lock(*this);
  --m_refCount;
  if (m_owner) m_owner->Release();
}

CTable& CTable::operator=(const CTable& source) {
  // Without this, DeleteAll would destroy the very records to be copied.
  if (&source == this) return *this;
  nx::tables::TableLock lock(*this);
  DeleteAll();
  const int count = source.GetCount();
  if (AllocateExactly(count)) {
    for (int i = 0; i < count; ++i) {
      CTableObj* copy = source.CopyRecord(i);
      if (copy == nullptr) continue;  // a table that cannot copy gives no record
      // Appending in the source's order keeps the names sorted without a search.
      m_records.push_back(nullptr);
      SetAt(GetCount() - 1, copy);
    }
  }
  // SetAt has marked the table as modified for each copy; a fresh copy starts unmodified.
  SetModified(false);
  return *this;
}
