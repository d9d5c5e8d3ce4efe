/*
 * Holds the tree of computed tag groups together: it limits nesting, finds groups by dotted path,
 * copies whole branches and runs the periodic pass. Process goes down the tree under each group's
 * record lock, parent before child, while the path walks use the tables without taking that lock.
 */
#include "server/computed/computed_tag_group.h"

#include <algorithm>
#include <thread>

#include "server/computed/computed_messages.h"
#include "server/computed/computed_tag.h"
#include "server/computed/deferred_writes.h"
#include "server/model/records/record_lock.h"

using nx::model::RecordLock;

namespace {

// Periods in a qualified name stand for levels: "a.b.c" has two, so it lies two levels below "a".
int PeriodCount(const CString& text) {
  int count = 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] == u'.') ++count;
  return count;
}

}  // namespace

CAdvancedTagGroup::CAdvancedTagGroup() : CTableObj(kRecordComputedTagGroup, true, kRecordVersion) {
  m_tags.SetOwner(this);
  m_groups.SetOwner(this);
}

CAdvancedTagGroup::CAdvancedTagGroup(const CAdvancedTagGroup& other) : CTableObj(other) {
  // The tables must name this copy as owner, not the group copied from.
  m_tags.SetOwner(this);
  m_groups.SetOwner(this);
  m_tags = other.m_tags;
  m_groups = other.m_groups;
}

CAdvancedTagGroup::~CAdvancedTagGroup() = default;

bool CAdvancedTagGroup::AddTagGroup(CAdvancedTagGroup* group) {
  CString path;
  GetQualifiedName(path);
  const int addedLevels = group != nullptr ? group->DeepestLevel() : 0;
  // The new group lies one level below this one, hence >= and not >. With 7 periods here, an added
  // branch 1 level deep gives 8 and ends at level 9, which is allowed; one 2 levels deep gives 9
  // and would end at level 10.
  if (PeriodCount(path) + addedLevels >= kMaxDepth) {
    nx::computed::ShowGroupTooDeep();
    // A refused group is deleted here, so the caller must not use it after false.
    if (group != nullptr) group->Delete();
    return false;
  }
  return m_groups.AddGroup(group);
}

int CAdvancedTagGroup::DeepestLevel() {
  CString path;
  GetQualifiedName(path);
  int deepest = PeriodCount(path);
  for (int i = 0; i < m_groups.GetCount(); ++i)
    if (auto* group = static_cast<CAdvancedTagGroup*>(m_groups.GetAt(i)))
      deepest = std::max(deepest, group->DeepestLevel());
  return deepest;
}

bool CAdvancedTagGroup::AddTag(CAdvancedTag* tag, bool notify) { return m_tags.AddTag(tag, notify); }

// For "a.b" the first turn looks up "a" and moves the start to 2; the second finds no period,
// looks up "b" and stops. A name that is not found makes the group null and ends the walk.
CAdvancedTagGroup* CAdvancedTagGroup::FindGroup(const WCHAR* path) {
  const CString walk(path);
  if (walk.IsEmpty()) return this;
  CAdvancedTagGroup* group = this;
  for (int start = 0; group != nullptr;) {
    const int period = walk.Find(u'.', start);
    const int end = period < 0 ? walk.GetLength() : period;
    group = static_cast<CAdvancedTagGroup*>(group->m_groups.Find(walk.Mid(start, end - start)));
    if (period < 0) break;
    start = period + 1;
  }
  return group;
}

void CAdvancedTagGroup::GetBranches(const WCHAR* path, CStringArray& names) {
  CAdvancedTagGroup* group = FindGroup(path);
  if (group == nullptr) return;
  CAdvancedTagGroupTable& groups = group->m_groups;
  for (int i = 0; i < groups.GetCount(); ++i)
    if (CTableObj* child = groups.GetAt(i)) names.Add(CString(child->GetName()));
}

CAdvancedTagTable* CAdvancedTagGroup::FindTagTable(const WCHAR* path) {
  CAdvancedTagGroup* group = FindGroup(path);
  return group != nullptr ? &group->m_tags : nullptr;
}

void CAdvancedTagGroup::Process(DWORD milliseconds) {
  // Must stay above the lock: locals are destroyed in reverse order, so the lock goes first and
  // the scope ends after it.
  nx::computed::DeferredWriteScope writes;  // made after the record lock is released
  RecordLock lock(*this);
  // The tables are walked as they were when the pass reached them, without their locks: a
  // client may add a tag meanwhile (it is processed from the next pass on), and a tag
  // delivers to client items, whose own locks may be held by a thread that waits for a table.
  for (CTableObj* record : m_groups.GetRecords()) {
    if (auto* group = static_cast<CAdvancedTagGroup*>(record)) group->Process(milliseconds);
    // Lets other threads run between records; the group's record lock stays held meanwhile.
    std::this_thread::yield();
  }
  for (CTableObj* record : m_tags.GetRecords()) {
    if (auto* tag = static_cast<CAdvancedTag*>(record)) tag->Process(milliseconds);
    std::this_thread::yield();
  }
}

// Process takes the same lock, so no pass walks this group while its tables are being replaced.
void CAdvancedTagGroup::CopyFrom(CAdvancedTagGroup& other) {
  RecordLock lock(*this);
  m_tags = other.m_tags;
  m_groups = other.m_groups;
}
