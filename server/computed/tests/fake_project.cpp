/*
 * Plays the server around a computed tag: it finds tags by path, links client items to them and
 * keeps the writes, refreshes and events that tests look at afterwards. An item is first resolved,
 * which records the tag it belongs to, and then activated and released through that record;
 * without it both calls return false. One lock guards the item links, writes and refreshes, and it
 * is never held during a call into a tag. The Deliver functions feed the source tags directly, and
 * a RecordingItem keeps what reaches a client.
 */
#include "server/computed/tests/fake_project.h"

#include <utility>

#include "server/computed/computed_tag.h"
#include "server/model/tags/tag_value_holder.h"
#include "server/model/tags/value.h"

namespace nx::computed::test {

void EventRecorder::AddEvent(int, const WCHAR* text, const WCHAR*) {
  std::lock_guard lock(m_lock);
  m_texts.emplace_back(text);
}

std::vector<CString> EventRecorder::Texts() const {
  std::lock_guard lock(m_lock);
  return m_texts;
}

// The scoped services are the last members, so the objects they point to are built before them and
// destroyed after them.
FakeProject::FakeProject()
    : m_runtime(model::host::RuntimeServices{&m_application, &m_events, nullptr}), m_project(this), m_tags(this) {}

FakeProject::~FakeProject() = default;

CInternalTag& FakeProject::AddSource(const WCHAR* path, DATATYPE type, DWORD scanRate) {
  auto tag = std::make_unique<CInternalTag>(path, type, false);
  if (scanRate != 0) tag->SetScanRate(scanRate);
  // Taken before the move, which leaves the pointer empty. The map owns the tag, and adding
  // another at the same path, in any case, destroys it and ends the use of this reference.
  CInternalTag& added = *tag;
  m_sources[CString(path)] = std::move(tag);
  return added;
}

void FakeProject::AddComputed(const WCHAR* path, CAdvancedTag& tag) { m_computed[CString(path)] = &tag; }

CTableObj* FakeProject::FindObject(const WCHAR* path, short recordType) {
  // Source and computed tags are kept apart, so one path may name both and the record type
  // decides; any other type finds nothing.
  if (recordType == kRecordTag) {
    auto found = m_sources.find(CString(path));
    return found != m_sources.end() ? found->second.get() : nullptr;
  }
  if (recordType == kRecordComputedTag) {
    auto found = m_computed.find(CString(path));
    return found != m_computed.end() ? found->second : nullptr;
  }
  return nullptr;
}

bool FakeProject::WriteItem(CItem* item, const VARIANT& value) {
  // Runs before the lock is taken, so the callback may itself call TakeWrites or other locking
  // methods; the mutex is not recursive and would deadlock.
  if (duringWrite) duringWrite();
  const double number = CValue(value).GetDouble();
  std::lock_guard lock(m_itemsLock);
  // The cast is unchecked: the item has to be a CTagValue, as in RefreshItem.
  m_writes.push_back({CString(static_cast<CTagValue*>(item)->GetItemID()), number});
  return true;
}

std::vector<FakeProject::Write> FakeProject::TakeWrites() {
  std::lock_guard lock(m_itemsLock);
  // Hands over the list and leaves an empty one, so each call returns only the writes since the
  // one before.
  return std::exchange(m_writes, {});
}

bool FakeProject::RefreshItem(CItem* item) {
  std::lock_guard lock(m_itemsLock);
  m_refreshes.emplace_back(static_cast<CTagValue*>(item)->GetItemID());
  return true;
}

std::vector<CString> FakeProject::TakeRefreshes() {
  std::lock_guard lock(m_itemsLock);
  return std::exchange(m_refreshes, {});
}

bool FakeProject::HasLeaves(const WCHAR* path) { return m_leafTables.count(CString(path)) != 0; }

bool FakeProject::ResolveItem(const WCHAR* itemId, DWORD, CItem* item) {
  // Refusal comes first, so a refused ID fails even if a tag exists at that path. Otherwise a
  // source tag wins over a computed tag of the same path.
  if (m_refused.count(CString(itemId)) != 0) return false;
  CTableObj* owner = nullptr;
  if (auto* tag = static_cast<CInternalTag*>(FindObject(itemId, kRecordTag))) {
    tag->AddClientItem(item);
    owner = tag;
  } else if (auto* computed = static_cast<CAdvancedTag*>(FindObject(itemId, kRecordComputedTag))) {
    computed->AddClientItem(item);
    owner = computed;
  } else {
    return false;
  }
  std::lock_guard lock(m_itemsLock);
  m_itemOwners[item] = owner;
  return true;
}

bool FakeProject::ActivateItem(CItem* item, bool active) {
  CTableObj* owner = nullptr;
  {
    // The lock covers only the lookup: changing the active count may lead the tag to call back
    // into this project.
    std::lock_guard lock(m_itemsLock);
    auto found = m_itemOwners.find(item);
    if (found == m_itemOwners.end()) return false;
    owner = found->second;
  }
  // The two kinds of tag are reached through different classes, so the record type must pick the
  // cast. Each call moves the count by one, with no check for an item activated twice.
  if (owner->GetType() == kRecordComputedTag)
    static_cast<CAdvancedTag*>(owner)->UpdateActiveRefCount(active ? 1 : -1);
  else
    static_cast<CTag*>(owner)->UpdateActiveRefCount(active ? 1 : -1);
  return true;
}

bool FakeProject::ReleaseItem(CItem* item) {
  CTableObj* owner = nullptr;
  {
    std::lock_guard lock(m_itemsLock);
    auto found = m_itemOwners.find(item);
    if (found == m_itemOwners.end()) return false;
    owner = found->second;
    // The link goes before the tag is told, so a second release finds nothing and returns false.
    m_itemOwners.erase(found);
  }
  if (owner->GetType() == kRecordComputedTag)
    static_cast<CAdvancedTag*>(owner)->RemoveClientItem(item);
  else
    static_cast<CTag*>(owner)->RemoveClientItem(item);
  return true;
}

CTag* FakeProject::FindTag(const WCHAR* path) { return static_cast<CTag*>(FindObject(path, kRecordTag)); }

void RecordingItem::OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME*) {
  CValue copy(value);
  std::lock_guard lock(m_lock);
  // The type is that of the value as delivered, before its conversion to double; a missing quality
  // is recorded as 0xC0.
  m_reports.push_back({true, value.vt, copy.GetDouble(), quality != nullptr ? *quality : WORD{0xC0}});
}

void RecordingItem::OnInvalidate(WORD quality, const FILETIME*) {
  std::lock_guard lock(m_lock);
  m_reports.push_back({false, VT_EMPTY, 0, quality});
}

std::vector<RecordingItem::Report> RecordingItem::Take() {
  std::lock_guard lock(m_lock);
  std::vector<Report> reports;
  // Swapping under the lock means that a report arriving meanwhile lands either in this list or in
  // the next, and is not lost.
  reports.swap(m_reports);
  return reports;
}

std::size_t RecordingItem::Count() const {
  std::lock_guard lock(m_lock);
  return m_reports.size();
}

}  // namespace nx::computed::test

namespace nx::computed::test {

void Deliver(CInternalTag& source, double value) {
  CValue typed;
  typed.SetDouble(value);
  source.SetValue(typed);
}

// Kept apart from Deliver so that the source is handed a boolean and not a double.
void DeliverBool(CInternalTag& source, bool value) {
  CValue typed;
  typed.SetBool(value);
  source.SetValue(typed);
}

void DeliverBad(CInternalTag& source) { source.OnInvalidate(nullptr, nullptr); }

}  // namespace nx::computed::test
