/*
 * Keeps one counted entry for each text, ignoring letter case. Create finds an entry through its
 * lower-case key or adds one, and references are then counted per instance and, separately, for
 * the library through HszRef. Whichever release takes the last reference removes the entry from
 * both the key map and the handle table. The two change together under the mutex, so a number
 * found in the map can be looked up without a null check.
 */
#include "platform/dde/string_table.h"

#include "platform/text/compare.h"

namespace nx::dde {

StringTable& StringTable::Instance() {
  // Never destroyed: threads that outlive main may still hold string handles.
  static auto* table = new StringTable();
  return *table;
}

std::uintptr_t StringTable::Create(DWORD instanceId, std::u16string_view text) {
  if (text.empty() || text.size() > kMaxStringLength) return 0;
  std::u16string key(text);
  text::MakeLower(key);
  std::lock_guard lock(m_mutex);
  if (auto found = m_byKey.find(key); found != m_byKey.end()) {
    // Creating "SERVER" after "Server" arrives here by the key "server"; the stored text stays
    // "Server".
    m_entries.Find(found->second)->holders[instanceId]++;
    return found->second;
  }
  auto entry = std::make_shared<Entry>(Entry{std::u16string(text), key, {{instanceId, 1}}, 0});
  const std::uintptr_t number = m_entries.Add(entry);
  // A full table leaves no key behind, so the map never leads to number 0.
  if (number != 0) m_byKey.emplace(std::move(key), number);
  return number;
}

bool StringTable::Keep(DWORD instanceId, std::uintptr_t number) {
  std::lock_guard lock(m_mutex);
  auto entry = m_entries.Find(number);
  if (!entry) return false;
  entry->holders[instanceId]++;
  return true;
}

bool StringTable::Free(DWORD instanceId, std::uintptr_t number) {
  std::lock_guard lock(m_mutex);
  auto entry = m_entries.Find(number);
  if (!entry) return false;
  auto holder = entry->holders.find(instanceId);
  if (holder == entry->holders.end()) return false;
  // Counts of zero are erased, because DropIfUnused takes an empty map to mean that no instance
  // holds the entry.
  if (--holder->second == 0) entry->holders.erase(holder);
  DropIfUnused(number, *entry);
  return true;
}

void StringTable::FreeAllOf(DWORD instanceId) {
  std::lock_guard lock(m_mutex);
  for (auto it = m_byKey.begin(); it != m_byKey.end();) {
    const std::uintptr_t number = (it++)->second;  // DropIfUnused may erase the current element
    auto entry = m_entries.Find(number);
    if (entry->holders.erase(instanceId) != 0) DropIfUnused(number, *entry);
  }
}

bool StringTable::AddInternal(std::uintptr_t number) {
  std::lock_guard lock(m_mutex);
  auto entry = m_entries.Find(number);
  if (!entry) return false;
  entry->internal++;
  return true;
}

void StringTable::ReleaseInternal(std::uintptr_t number) {
  std::lock_guard lock(m_mutex);
  auto entry = m_entries.Find(number);
  if (!entry || entry->internal == 0) return;
  entry->internal--;
  DropIfUnused(number, *entry);
}

std::optional<std::u16string> StringTable::Text(std::uintptr_t number) const {
  std::lock_guard lock(m_mutex);
  auto entry = m_entries.Find(number);
  if (!entry) return std::nullopt;
  return entry->text;
}

void StringTable::DropIfUnused(std::uintptr_t number, Entry& entry) {
  if (!entry.holders.empty() || entry.internal != 0) return;
  // The caller's shared pointer keeps the entry, and with it this key, alive through both
  // removals.
  m_byKey.erase(entry.key);
  m_entries.Remove(number);
}

HszRef::HszRef(std::uintptr_t number) {
  // For an unknown number m_number stays 0, so the destructor releases nothing it did not take.
  if (number != 0 && StringTable::Instance().AddInternal(number)) m_number = number;
}

HszRef::~HszRef() {
  if (m_number != 0) StringTable::Instance().ReleaseInternal(m_number);
}

}  // namespace nx::dde
