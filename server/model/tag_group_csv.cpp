// CSV export of a group's tags with their group paths, and the placing of imported tags
// whose names carry a group path.
#include <algorithm>

#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "server/model/server_messages.h"
#include "server/model/tag_group_table.h"
#include "server/model/tag_table.h"
#include "server/model/tag_texts.h"

namespace {

// The longest group name an imported tag's path may give.
constexpr int kMaxGroupNameChars = 256;

}  // namespace

void CTagGroup::ExportCSV(CStdioFile* file, const WCHAR* path) {
  CString prefix;
  if (path != nullptr) {
    prefix = path;
    if (!prefix.IsEmpty()) prefix += u'.';
    prefix += GetName();
  }
  m_tags->ExportCSV(file, prefix);
  for (int i = 0; i < m_groups->GetCount(); ++i) static_cast<CTagGroup*>(m_groups->GetAt(i))->ExportCSV(file, prefix);
}

void CTagGroup::ImportCSV(CTag* tag, int line) {
  const CString name(tag->GetName());
  const int dot = name.Find(u'.');
  if (dot >= 0) {
    const CString groupName = name.Left(std::min(dot, kMaxGroupNameChars));
    tag->SetName(name.Mid(dot + 1));
    CTagGroup* group = FindTagGroup(groupName);
    if (group == nullptr) {
      if (groupName.IsEmpty() || groupName[0] == u'_') {
        LogEventById(nx::model::kEvtCsvBadGroupName, line, static_cast<const WCHAR*>(groupName));
        throw -1;
      }
      group = new CTagGroup(false, true);
      group->SetName(groupName);
      // Through the nesting check: a path in a file cannot nest groups deeper than the
      // user could.
      if (!AddTagGroup(group, nullptr, nullptr)) {
        delete group;
        throw -1;
      }
    }
    group->ImportCSV(tag, line);
    return;
  }
  if (name.IsEmpty()) {
    LogEventById(nx::model::kEvtCsvTagWithoutName, line, static_cast<const WCHAR*>(name));
    throw -1;
  }
  if (CTag* existing = FindTag(name)) m_tags->Delete(existing);
  if (m_tags->Add(tag) < 0) throw -1;
}
