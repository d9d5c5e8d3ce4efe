/*
 * Implements what all kinds of computed tags share: the client item list, the active count that
 * starts and stops computing, the delivery of results, and the checks on sources. Activate and
 * Deactivate run from the count's changes to and from zero. The source check and the walk over
 * sources call each other's tags through References, with a list per thread that stops cycles.
 */
#include "server/computed/computed_tag.h"

#include <algorithm>
#include <vector>

#include "common/contract/item.h"
#include "common/contract/tag.h"
#include "server/computed/compute_trigger.h"
#include "server/computed/computed_messages.h"
#include "server/computed/project_services.h"
#include "server/model/records/record_lock.h"
#include "server/model/tags/tag_value_holder.h"

using nx::model::RecordLock;

CAdvancedTag::CAdvancedTag(int kind, bool tracked)
    : CTableObj(kRecordComputedTag, tracked, kRecordVersion), m_kind(kind) {}

// The client list, active flag and active count are left out on purpose and start from their
// defaults: the items belong to the original and are linked through their own next pointers.
CAdvancedTag::CAdvancedTag(const CAdvancedTag& other)
    : CTableObj(other), m_kind(other.m_kind), m_description(other.m_description), m_optionFlag(other.m_optionFlag) {}

CAdvancedTag::~CAdvancedTag() = default;

DATATYPE CAdvancedTag::GetDataType() { return DATATYPE_DEFAULT; }

// Each linked item holds one reference on the tag, given back by RemoveClientItem when it finds
// the item.
int CAdvancedTag::AddClientItem(CItem* item) {
  RecordLock lock(*this);
  item->SetNext(m_items);
  m_items = item;
  AddRef();
  return 1;
}

void CAdvancedTag::RemoveClientItem(CItem* item) {
  RecordLock lock(*this);
  CItem* previous = nullptr;
  for (CItem* current = m_items; current != nullptr; previous = current, current = current->GetNext()) {
    if (current != item) continue;
    if (previous == nullptr)
      m_items = item->GetNext();
    else
      previous->SetNext(item->GetNext());
    item->SetNext(nullptr);
    // Reached only for an item that was in the list, so removing an item twice does not give back
    // a second reference.
    Release();
    return;
  }
}

// Only the edges of the count act: 0 to 1 activates, 1 to 2 and 2 to 1 do nothing more, 1 to 0
// deactivates. A negative delta works through unsigned wrap-around, so 2 plus -1 gives 1.
DWORD CAdvancedTag::UpdateActiveRefCount(int delta) {
  DWORD before = 0;
  DWORD after = 0;
  {
    RecordLock lock(*this);
    before = m_activeRefCount;
    if (before == 0 && delta < 0) return 0;  // a deactivation without an activation
    after = before + static_cast<DWORD>(delta);
    m_activeRefCount = after;
  }
  // Connecting the sources reaches their drivers' scan tables, which come before any record
  // lock: the record lock is not held for it. The caller's project lock keeps the
  // activations of one tag in order.
  if (before == 0) {
    Activate();
  } else if (after == 0) {
    Deactivate();
  }
  return before;
}

DWORD CAdvancedTag::GetActiveRefCount() { return GetSetting(m_activeRefCount); }
bool CAdvancedTag::IsActive() { return GetSetting(m_active); }

CString CAdvancedTag::GetDescription() { return GetSetting(m_description); }
void CAdvancedTag::SetDescription(const WCHAR* description) { SetSetting(m_description, CString(description)); }
bool CAdvancedTag::GetOptionFlag() { return GetSetting(m_optionFlag); }
void CAdvancedTag::SetOptionFlag(bool option) { SetSetting(m_optionFlag, option); }

// Takes no lock itself; the caller must hold the record lock so that the list stays as it is. The
// next item is read before the call, because an item that unlinks itself there has its next
// pointer cleared.
void CAdvancedTag::DeliverResult(const VARIANT& value) {
  for (CItem* item = m_items; item != nullptr;) {
    CItem* next = item->GetNext();
    item->OnUpdate(value, nullptr, nullptr);
    item = next;
  }
}

void CAdvancedTag::DeliverNoResult() {
  for (CItem* item = m_items; item != nullptr;) {
    CItem* next = item->GetNext();
    item->OnInvalidate(0, nullptr);
    item = next;
  }
}

// A device tag is looked up first and decided by its data type alone; array types start at the
// offset. Otherwise the item must be a computed tag, so an ID that names neither fails. The last
// test refuses loops: if A reads B and B reads A, activating A finds that B references A.
bool CAdvancedTag::PassesSourceCheck(const CString& itemId, const CString& ownName, bool compareOwnName) {
  if (compareOwnName && itemId.CompareNoCase(ownName) == 0) return false;
  nx::computed::ProjectServices& project = nx::computed::Project();
  if (auto* tag = static_cast<CTag*>(project.FindObject(itemId, kRecordTag))) {
    return tag->GetRawDataType() < kArrayDataTypeOffset;
  }
  auto* computed = static_cast<CAdvancedTag*>(project.FindObject(itemId, kRecordComputedTag));
  if (computed == nullptr || computed->GetKind() == kComplex) return false;
  return !computed->References(ownName);
}

namespace {

// The computed tags that the walk of References on this thread is inside: a tag met again
// is part of a cycle and adds nothing.
thread_local std::vector<CAdvancedTag*>* t_visiting = nullptr;

// The outermost scope on a thread lends its list to all scopes nested in it; their own lists stay
// empty.
class VisitScope {
 public:
  explicit VisitScope(CAdvancedTag* tag) : m_outermost(t_visiting == nullptr) {
    if (m_outermost) t_visiting = &m_visited;
    m_first = std::find(t_visiting->begin(), t_visiting->end(), tag) == t_visiting->end();
    if (m_first) t_visiting->push_back(tag);
  }
  // Tags are not taken off the list when a nested scope ends, so a tag reached by two paths is
  // walked once. Nothing is lost, since a hit on the first walk already ends the search with true.
  ~VisitScope() {
    if (m_outermost) t_visiting = nullptr;
  }
  VisitScope(const VisitScope&) = delete;
  VisitScope& operator=(const VisitScope&) = delete;
  bool IsFirstVisit() const { return m_first; }

 private:
  std::vector<CAdvancedTag*> m_visited;
  bool m_outermost;
  bool m_first = false;
};

}  // namespace

// For B reading C and C reading B, a search for X enters B, then C, then meets B again, which
// answers false and lets the walk end.
bool CAdvancedTag::SourcesReference(const std::vector<CString>& sources, const WCHAR* itemId) {
  VisitScope visit(this);
  if (!visit.IsFirstVisit()) return false;
  for (const CString& source : sources) {
    // Compared before the lookup, so a source that names no computed tag, such as a device tag,
    // still matches.
    if (source.CompareNoCase(itemId) == 0) return true;
    auto* computed = static_cast<CAdvancedTag*>(nx::computed::Project().FindObject(source, kRecordComputedTag));
    if (computed != nullptr && computed->References(itemId)) return true;
  }
  return false;
}

std::unique_ptr<CTagValue> CAdvancedTag::ConnectSource(const CString& itemId, const CString& tagName) {
  auto holder = nx::computed::ConnectHolder(itemId);
  if (holder == nullptr) nx::computed::LogSourceNotConnected(itemId, tagName);
  return holder;
}
