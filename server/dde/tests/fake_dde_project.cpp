/*
 * Answers the DDE server's project calls from in-memory aliases and values, and calls items back
 * as a device would. ResolveItem binds an item to an ID; Deliver, Invalidate, RefreshItem and
 * ActivateItem then reach it through m_bound until ReleaseItem removes the binding. Callbacks run
 * on the calling thread with m_lock held, and std::mutex is not recursive, so OnUpdate,
 * OnInvalidate and OnWriteComplete must not call back into the project from that thread.
 */
#include "fake_dde_project.h"

#include "server/dde/dde_item.h"

namespace nx::dde::testing {

// Scans with CompareNoCase so that a name matches in any letter case; each miss is recorded,
// repeats included.
bool FakeDdeProject::IsAliasDefined(const CString& name) {
  std::lock_guard lock(m_lock);
  for (const CString& alias : m_aliases) {
    if (alias.CompareNoCase(name) == 0) return true;
  }
  m_unknownAliases.push_back(name);
  return false;
}

// An ID without a value yet is still valid, because only its presence in the map counts.
bool FakeDdeProject::ValidateItem(const CString& itemId, bool log, bool poke) {
  std::lock_guard lock(m_lock);
  if (m_values.count(itemId) != 0) return true;
  if (log) m_loggedItems.push_back({itemId, poke});
  return false;
}

bool FakeDdeProject::ResolveItem(CDdeItem& item, const CString& itemId) {
  std::lock_guard lock(m_lock);
  if (m_values.count(itemId) == 0) return false;
  // Keeps the item's address without owning it, so the item must be released before it is
  // destroyed.
  m_bound.emplace(itemId, &item);
  return true;
}

bool FakeDdeProject::ReleaseItem(CDdeItem& item) {
  std::lock_guard lock(m_lock);
  for (auto bound = m_bound.begin(); bound != m_bound.end(); ++bound) {
    if (bound->second == &item) {
      m_bound.erase(bound);
      return true;
    }
  }
  return false;
}

void FakeDdeProject::DeliverLocked(CDdeItem& item, const CValue& value) const {
  item.OnUpdate(value, nullptr, nullptr);
}

bool FakeDdeProject::RefreshItem(CDdeItem& item) {
  std::lock_guard lock(m_lock);
  for (const auto& [itemId, bound] : m_bound) {
    // at() finds the ID because only known IDs are bound and no entry leaves m_values; a silent ID
    // delivers nothing, yet the refresh succeeds.
    if (bound == &item && m_values.at(itemId)) DeliverLocked(item, *m_values.at(itemId));
  }
  return true;
}

bool FakeDdeProject::WriteItem(CDdeItem& item, const VARIANT& value, int option) {
  std::lock_guard lock(m_lock);
  // A refused write returns before it is recorded, so Written() does not show it.
  if (writeOutcome == WriteOutcome::kRefused) return false;
  m_written.emplace_back(value);
  // Older writes complete before this one. If A never completed and lateResult is 1, writing B
  // first completes A with A's own transaction, then handles B.
  if (lateResult) {
    for (const auto& [late, transaction] : m_uncompleted) late->OnWriteComplete(*lateResult, transaction);
    m_uncompleted.clear();
  }
  // The write's completion carries the writer's transaction, as the tag's does.
  const auto transaction = static_cast<DWORD>(option);
  if (writeOutcome == WriteOutcome::kSucceeds) item.OnWriteComplete(1, transaction);
  if (writeOutcome == WriteOutcome::kFails) item.OnWriteComplete(0, transaction);
  if (writeOutcome == WriteOutcome::kNeverCompletes) m_uncompleted.emplace_back(&item, transaction);
  return true;
}

bool FakeDdeProject::ActivateItem(CDdeItem& item, bool active) {
  std::lock_guard lock(m_lock);
  // Deactivation keeps the binding, so Deliver still reaches an inactive item.
  if (!active) {
    m_active.erase(&item);
    return true;
  }
  m_active.insert(&item);
  for (const auto& [itemId, bound] : m_bound) {
    if (bound == &item && m_values.at(itemId)) DeliverLocked(item, *m_values.at(itemId));
  }
  return true;
}

void FakeDdeProject::RegisterSettings(CDdeSettings& registered) { settings = &registered; }

std::vector<CString> FakeDdeProject::AliasNames() {
  std::lock_guard lock(m_lock);
  return {m_aliases.begin(), m_aliases.end()};
}

void FakeDdeProject::DdeClientsReleased() {
  std::lock_guard lock(m_lock);
  ++m_released;
}

void FakeDdeProject::AddItemId(const CString& itemId, std::optional<double> value) {
  std::lock_guard lock(m_lock);
  std::optional<CValue> stored;
  if (value) {
    stored.emplace();
    stored->SetDouble(*value);
  }
  m_values[itemId] = stored;
}

void FakeDdeProject::AddTextItemId(const CString& itemId, const CString& text) {
  std::lock_guard lock(m_lock);
  CValue stored;
  stored.SetString(text);
  m_values[itemId] = stored;
}

void FakeDdeProject::AddAlias(const CString& name) {
  std::lock_guard lock(m_lock);
  m_aliases.insert(name);
}

void FakeDdeProject::Deliver(const CString& itemId, const CValue& value) {
  std::lock_guard lock(m_lock);
  // Stored before delivery so that a later refresh or activation repeats this value.
  m_values[itemId] = value;
  const auto [first, last] = m_bound.equal_range(itemId);
  for (auto bound = first; bound != last; ++bound) DeliverLocked(*bound->second, value);
}

void FakeDdeProject::Invalidate(const CString& itemId) {
  std::lock_guard lock(m_lock);
  const auto [first, last] = m_bound.equal_range(itemId);
  for (auto bound = first; bound != last; ++bound) bound->second->OnInvalidate(0, nullptr);
}

std::vector<CString> FakeDdeProject::UnknownAliases() const {
  std::lock_guard lock(m_lock);
  return m_unknownAliases;
}

std::vector<LoggedItem> FakeDdeProject::LoggedItems() const {
  std::lock_guard lock(m_lock);
  return m_loggedItems;
}

std::vector<CValue> FakeDdeProject::Written() const {
  std::lock_guard lock(m_lock);
  return m_written;
}

std::size_t FakeDdeProject::BoundCount() const {
  std::lock_guard lock(m_lock);
  return m_bound.size();
}

std::size_t FakeDdeProject::ActiveCount() const {
  std::lock_guard lock(m_lock);
  return m_active.size();
}

int FakeDdeProject::ReleasedCount() const {
  std::lock_guard lock(m_lock);
  return m_released;
}

}  // namespace nx::dde::testing
