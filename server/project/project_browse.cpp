// The tag namespace as a tree of branches whose leaves are tags: the reserved "_System" and
// "_AdvancedTags" branches, the channels with their devices and tag groups, and the branches
// of the plug-in hosts.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_group.h"
#include "server/computed/alias.h"
#include "server/model/tags/item_path.h"
#include "server/model/tags/tag_table.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"

using nx::model::SplitItemPath;
using nx::project::ProjectLock;

namespace {

// Answers which branches lie below a dotted path, which tag table it names, and whether it is a
// branch at all. The reserved names are compared without regard to case, channels are looked up by
// the first segment, and plug-in hosts get the whole path. IsValidBranch calls FindObject, and
// FindTag calls GetLeaves, with the project lock already held, so that lock has to be reentrant.
bool IsNamed(const CString& text, const WCHAR* name) { return text.CompareNoCase(name) == 0; }

}  // namespace

CChannel* CProject::FindChannel(const CString& name) { return static_cast<CChannel*>(m_channels.Find(name)); }

CAlias* CProject::FindAlias(const CString& name) { return static_cast<CAlias*>(m_aliases.Find(name)); }

void CProject::GetBranches(const WCHAR* path, CStringArray& names) {
  ProjectLock lock(*this);
  const CString whole(path);
  if (whole.IsEmpty()) {
    // The advanced branch shows at the root only once it holds a tag or a group; "_System" is
    // listed unconditionally.
    if (m_advancedTags.GetTags().GetCount() > 0 || m_advancedTags.GetGroups().GetCount() > 0)
      names.Add(CString(kAdvancedTagsName));
    names.Add(CString(kSystemGroupName));
    for (int i = 0; i < m_channels.GetCount(); ++i) names.Add(CString(m_channels.GetAt(i)->GetName()));
  } else if (IsNamed(whole, kAdvancedTagsName)) {
    m_advancedTags.GetBranches(u"", names);
  } else if (!IsNamed(whole, kSystemGroupName)) {
    // For "Channel1.Device1" the channel is asked about "Device1"; for "Channel1" alone it gets
    // the empty path, its own level.
    const auto step = SplitItemPath(whole);
    if (CChannel* channel = FindChannel(step.first)) {
      channel->GetBranches(step.hasRest ? static_cast<const WCHAR*>(step.rest) : u"", names);
    } else if (step.hasRest && IsNamed(step.first, kAdvancedTagsName)) {
      m_advancedTags.GetBranches(step.rest, names);
    }
  }
  VisitBranchHosts([&](nx::project::BranchHost& host) {
    host.GetBranches(whole, names);
    return false;
  });
}

// The table stays part of the model and the lock ends at the return, so a caller that goes on
// using it holds the project lock itself, as FindTag does.
CTable* CProject::GetLeaves(const WCHAR* path) {
  ProjectLock lock(*this);
  const CString whole(path);
  if (whole.IsEmpty()) return nullptr;
  if (IsNamed(whole, kSystemGroupName)) return m_systemGroup != nullptr ? m_systemGroup->GetLeaves(u"") : nullptr;
  if (IsNamed(whole, kAdvancedTagsName)) return &m_advancedTags.GetTags();
  const auto step = SplitItemPath(whole);
  if (step.hasRest && IsNamed(step.first, kAdvancedTagsName)) return m_advancedTags.FindTagTable(step.rest);
  // A channel of that name settles the answer, even with null; hosts are asked only when there is
  // none.
  if (CChannel* channel = FindChannel(step.first))
    return channel->GetLeaves(step.hasRest ? static_cast<const WCHAR*>(step.rest) : u"");
  CTable* leaves = nullptr;
  VisitBranchHosts([&](nx::project::BranchHost& host) {
    leaves = host.GetLeaves(whole);
    return leaves != nullptr;
  });
  return leaves;
}

bool CProject::IsValidBranch(const WCHAR* path) {
  const CString whole(path);
  if (IsNamed(whole, kAdvancedTagsName) || IsNamed(whole, kSystemGroupName)) return true;
  ProjectLock lock(*this);
  if (FindChannel(whole) != nullptr) return true;
  if (whole.Find(u'.') >= 0) {
    for (short kind : {kRecordDevice, kRecordTagGroup, kRecordComputedTagGroup}) {
      if (FindObject(whole, kind) != nullptr) return true;
    }
  }
  if (FindAlias(whole) != nullptr) return true;
  return VisitBranchHosts([&](nx::project::BranchHost& host) { return host.IsValidBranch(whole); });
}
