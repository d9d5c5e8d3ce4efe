// CSV export of a group's tags with their group paths, and the placing of imported tags
// whose names carry a group path.
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/tags/csv_group_path.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/tag_texts.h"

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
  // Through the nesting check: a path in a file cannot nest groups deeper than the user could.
  CTagGroup* group = nx::model::TakeCsvGroup(
      tag, line, [this](const WCHAR* groupName) { return FindTagGroup(groupName); },
      [this](CTagGroup* made) { return AddTagGroup(made, nullptr, nullptr) != 0; });
  if (group != nullptr) {
    group->ImportCSV(tag, line);
    return;
  }
  const CString name(tag->GetName());
  if (name.IsEmpty()) {
    LogEventById(nx::model::kEvtCsvTagWithoutName, line, static_cast<const WCHAR*>(name));
    throw -1;
  }
  if (CTag* existing = FindTag(name)) m_tags->Delete(existing);
  if (m_tags->Add(tag) < 0) throw -1;
}
