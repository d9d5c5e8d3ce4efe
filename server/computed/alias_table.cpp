/*
 * Builds and maintains aliases whose names are derived from object paths, resolving name clashes
 * by giving the later alias a numbered name. Creation, renaming and removal each do their table
 * work under the table's lock. Clashes found on the way are only noted in a shared list, and the
 * creating and renaming calls log that list after letting the lock go. Path tests use the period
 * as boundary and name tests the underscore, so a rename or removal reaches an object and what
 * lies below it but not a neighbour with a longer name.
 */
#include "server/computed/alias_table.h"

#include <new>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/tag_group.h"
#include "common/tables/table_lock.h"
#include "server/computed/alias.h"
#include "server/computed/computed_messages.h"
#include "server/model/tags/tag_group_table.h"

namespace {

constexpr int kAliasTableGrowStep = 64;

// The path itself or a path below it, without regard to case.
bool IsAtOrBelow(const CString& path, const CString& base) {
  if (path.GetLength() < base.GetLength() || path.Left(base.GetLength()).CompareNoCase(base) != 0) return false;
  return path.GetLength() == base.GetLength() || path[base.GetLength()] == u'.';
}

// The name itself, or the name followed by an underscore and more, without regard to case.
bool IsNamedAfter(const CString& name, const CString& base) {
  if (name.GetLength() < base.GetLength() || name.Left(base.GetLength()).CompareNoCase(base) != 0) return false;
  return name.GetLength() == base.GetLength() || name[base.GetLength()] == u'_';
}

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// The name followed by a decimal digit and anything after it, without regard to case.
bool IsNamedAfterDigit(const CString& name, const CString& base) {
  if (name.GetLength() <= base.GetLength() || name.Left(base.GetLength()).CompareNoCase(base) != 0) return false;
  return IsDigit(name[base.GetLength()]);
}

// The name followed by decimal digits only, without regard to case.
bool IsNumberedForm(const CString& name, const CString& base) {
  if (!IsNamedAfterDigit(name, base)) return false;
  for (int i = base.GetLength() + 1; i < name.GetLength(); ++i)
    if (!IsDigit(name[i])) return false;
  return true;
}

// A snapshot of the pointers. Callers delete, remove or rename aliases while walking it, which
// would shift the indexes of a loop over the table itself.
std::vector<CAlias*> AliasesOf(const CTable& table) {
  std::vector<CAlias*> aliases;
  for (int i = 0; i < table.GetCount(); ++i) aliases.push_back(static_cast<CAlias*>(table.GetAt(i)));
  return aliases;
}

}  // namespace

CAliasTable::CAliasTable() : CTable(kRecordAlias, true, kAliasTableGrowStep) {}

CTableObj* CAliasTable::CreateRecord() { return new (std::nothrow) CAlias(); }

// The inner block ends the lock before logging starts. A null object is ignored.
void CAliasTable::CreateInternalAliases(CTableObj* object) {
  if (object == nullptr) return;
  {
    nx::tables::TableLock lock(*this);
    CreateAliasesOf(object);
  }
  LogCollisions();
}

// Recurses through the tag groups with the lock already held by the caller. An object that is
// neither a device nor a tag group, such as a channel, gets just its own alias, because no group
// table is chosen for it.
void CAliasTable::CreateAliasesOf(CTableObj* object) {
  CString path;
  object->GetQualifiedName(path);
  AssignInternalAlias(path);
  CTagGroupTable* groups = nullptr;
  if (object->GetType() == kRecordDevice) {
    auto* device = static_cast<CDevice*>(object);
    CTagGroupTable* internalGroups = device->GetInternalGroups();
    for (int i = 0; internalGroups != nullptr && i < internalGroups->GetCount(); ++i) {
      auto* group = static_cast<CTagGroup*>(internalGroups->GetAt(i));
      // Only the first internal group that the device can alias is taken; the search stops there.
      if (device->CanAlias(group)) {
        CreateAliasesOf(group);
        break;
      }
    }
    groups = device->GetTagGroupTable();
  } else if (object->GetType() == kRecordTagGroup) {
    groups = static_cast<CTagGroup*>(object)->GetTagGroupTable();
  }
  for (int i = 0; groups != nullptr && i < groups->GetCount(); ++i) CreateAliasesOf(groups->GetAt(i));
}

void CAliasTable::LogCollisions() {
  std::vector<Collision> collisions;
  {
    nx::tables::TableLock lock(*this);
    // The swap empties the shared list under the lock, so a collision is logged once and the
    // logging itself runs on a local copy without the lock.
    collisions.swap(m_collisions);
  }
  for (const Collision& c : collisions) nx::computed::LogAliasNameTaken(c.wanted, c.path, c.holderPath, c.given);
}

void CAliasTable::AssignInternalAlias(const CString& path) {
  const CString wanted = AliasNameOfPath(path);
  auto* alias = static_cast<CAlias*>(Find(wanted));
  // The name already belongs to this path. Both comparisons ignore case, so rewriting name and
  // path picks up a change of case without moving the alias in the sort order.
  if (alias != nullptr && alias->GetMappedTo().CompareNoCase(path) == 0) {
    alias->SetName(wanted);
    alias->SetMappedTo(path);
    return;
  }
  // An earlier collision may have left this path with a numbered name. Reusing that alias keeps
  // repeated calls from adding a further one each time.
  if (CAlias* numbered = FindNumberedAlias(wanted, path)) {
    numbered->SetMappedTo(path);
    return;
  }
  auto* fresh = new CAlias(ClaimName(wanted, path, nullptr), path);
  // The table owns the alias once it is added; a negative result leaves it with this method, which
  // deletes it.
  if (Add(fresh) < 0) delete fresh;
}

CAlias* CAliasTable::FindNumberedAlias(const CString& wanted, const CString& path) {
  // The table is sorted by name without regard to case, so the numbered forms of `wanted`
  // are among the names from `wanted` followed by a digit onwards, up to the first that
  // no longer begins so.
  for (int i = LowerBound(wanted + u'0'); i < GetCount(); ++i) {
    auto* alias = static_cast<CAlias*>(GetAt(i));
    const CString name(alias->GetName());
    if (!IsNamedAfterDigit(name, wanted)) break;
    // A name such as "A_B1x" begins with the wanted name and a digit but is not a numbered form,
    // so it is passed over without ending the search.
    if (alias->GetMappedTo().CompareNoCase(path) == 0 && IsNumberedForm(name, wanted)) return alias;
  }
  return nullptr;
}

CString CAliasTable::ClaimName(const CString& wanted, const CString& path, CAlias* keep) {
  auto* holder = static_cast<CAlias*>(Find(wanted));
  if (holder == nullptr || holder == keep) return wanted;
  if (holder->GetMappedTo().CompareNoCase(path) == 0) {
    Delete(holder);  // a stale alias of the same object
    return wanted;
  }
  CString given(wanted);
  MakeUniqueName(given);
  // The holder's path is copied now, because the log is written later, when the holder may have
  // changed or gone.
  m_collisions.push_back({wanted, path, holder->GetMappedTo(), given});
  return given;
}

void CAliasTable::RenameAliases(CTableObj* /*object*/, const WCHAR* oldPath, const WCHAR* newPath) {
  RenameAliasesLocked(oldPath, newPath);
  LogCollisions();
}

// Works in two passes: first every alias at or below the old path is remapped, then those named
// after the old path are taken out, renamed and added again. An alias with an unrelated name keeps
// it and changes only its target.
void CAliasTable::RenameAliasesLocked(const WCHAR* oldPath, const WCHAR* newPath) {
  nx::tables::TableLock lock(*this);
  const CString oldBase(oldPath);
  const CString newBase(newPath);
  const CString oldName = AliasNameOfPath(oldBase);
  const CString newName = AliasNameOfPath(newBase);
  std::vector<CAlias*> renamed;
  for (CAlias* alias : AliasesOf(*this)) {
    if (!IsAtOrBelow(alias->GetMappedTo(), oldBase)) continue;
    // The tail after the old path is kept: renaming "C.D" to "C.E" turns "C.D.G" into "C.E" plus
    // ".G".
    alias->SetMappedTo(newBase + alias->GetMappedTo().Mid(oldBase.GetLength()));
    if (IsNamedAfter(CString(alias->GetName()), oldName)) renamed.push_back(alias);
  }
  // All are removed before any is renamed, so that they don't collide with each other's old names.
  // When "A" becomes "A_B", its alias wants "A_B", which the alias of "A.B" still held; that one
  // moves on to "A_B_B".
  for (CAlias* alias : renamed) Remove(alias);
  for (CAlias* alias : renamed) {
    const CString wanted = newName + CString(alias->GetName()).Mid(oldName.GetLength());
    alias->SetName(ClaimName(wanted, alias->GetMappedTo(), alias));
    if (Add(alias) < 0) delete alias;
  }
}

void CAliasTable::RemoveAliasesFor(const WCHAR* path) {
  nx::tables::TableLock lock(*this);
  const CString base(path);
  for (CAlias* alias : AliasesOf(*this))
    if (IsAtOrBelow(alias->GetMappedTo(), base)) Delete(alias);
}
