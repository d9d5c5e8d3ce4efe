// The engine's tables of source servers and DX connections: records in name order (case
// ignored) under one lock, and the stored form "1, count, records".
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"
#include "plugins/dx/archive.h"

namespace nx::dx {

template <typename Record>
class RecordTable {
 public:
  using Pointer = std::shared_ptr<Record>;

  // Held across calls into the records, which create and remove their tags through the host.
  nx::sync::OrderedMutex& Lock() const { return m_lock; }

  // The record named `name` (case ignored); null when none. Under Lock().
  Pointer FindLocked(const CString& name) const {
    const auto found = LowerBound(name);
    return found != m_records.end() && (*found)->GetName().CompareNoCase(name) == 0 ? *found : nullptr;
  }
  void AddLocked(Pointer record) {
    const auto at = LowerBound(record->GetName());
    m_records.insert(at, std::move(record));
  }
  void RemoveLocked(const Record* record) {
    std::erase_if(m_records, [&](const Pointer& held) { return held.get() == record; });
  }
  // Takes every record out, in table order.
  std::vector<Pointer> TakeAllLocked() { return std::exchange(m_records, {}); }
  const std::vector<Pointer>& RecordsLocked() const { return m_records; }

  std::size_t Count() const {
    const std::scoped_lock lock(m_lock);
    return m_records.size();
  }

  // Reads the stored table into this one: each record is made by `make`, read by its Load and
  // handed to `loaded` once it is in the table. E_FAIL at the first record that does not read
  // whole; the records before it stay.
  template <typename Make, typename Loaded>
  HRESULT Load(ArchiveReader& in, Make make, Loaded loaded) {
    DWORD version = 0;
    DWORD count = 0;
    if (!in.Number(version) || !in.Number(count)) return E_FAIL;
    for (DWORD index = 0; index < count; ++index) {
      Pointer record = make();
      if (record == nullptr) return E_OUTOFMEMORY;
      if (!record->Load(in)) return E_FAIL;
      {
        const std::scoped_lock lock(m_lock);
        AddLocked(record);
      }
      loaded(record);
    }
    return S_OK;
  }

  HRESULT Save(ArchiveWriter& out) const {
    const std::scoped_lock lock(m_lock);
    out.Number(1);
    out.Number(static_cast<DWORD>(m_records.size()));
    bool written = true;
    for (const Pointer& record : m_records) written = record->Save(out) && written;
    return written ? S_OK : E_FAIL;
  }

 private:
  typename std::vector<Pointer>::const_iterator LowerBound(const CString& name) const {
    return std::ranges::lower_bound(
        m_records, name, [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; },
        [](const Pointer& record) { return record->GetName(); });
  }

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDxTables};
  std::vector<Pointer> m_records;
};

}  // namespace nx::dx
