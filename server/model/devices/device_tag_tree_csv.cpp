// CDevice: its share of a project's CSV tag export and import: the own tags and the tag
// groups; internal groups and client tags stay out of the file.
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "server/model/tags/csv_group_path.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/tag_texts.h"

void CDevice::ExportCSV(CStdioFile& file) {
  m_tags->ExportCSV(&file, u"");
  for (int index = 0; index < m_tagGroups->GetCount(); ++index) {
    static_cast<CTagGroup*>(m_tagGroups->GetAt(index))->ExportCSV(&file, u"");
  }
}

void CDevice::ImportCSV(CTag* tag, int line) {
  CTagGroup* group = nx::model::TakeCsvGroup(
      tag, line, [this](const WCHAR* groupName) { return static_cast<CTagGroup*>(m_tagGroups->Find(groupName)); },
      [this](CTagGroup* made) { return m_tagGroups->AddTagGroup(made, nullptr, nullptr) != 0; });
  if (group != nullptr) {
    group->ImportCSV(tag, line);
    return;
  }
  if (CTableObj* existing = m_tags->Find(tag->GetName())) m_tags->Delete(existing);
  if (m_tags->Add(tag) < 0) throw -1;
}
