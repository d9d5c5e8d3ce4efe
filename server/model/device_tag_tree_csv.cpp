// CDevice: its share of a project's CSV tag export and import: the own tags and the tag
// groups; internal groups and client tags stay out of the file.
#include <algorithm>

#include "common/contract/device.h"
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

void CDevice::ExportCSV(CStdioFile& file) {
  m_tags->ExportCSV(&file, u"");
  for (int index = 0; index < m_tagGroups->GetCount(); ++index) {
    static_cast<CTagGroup*>(m_tagGroups->GetAt(index))->ExportCSV(&file, u"");
  }
}

void CDevice::ImportCSV(CTag* tag, int line) {
  const CString name(tag->GetName());
  const int dot = name.Find(u'.');
  if (dot < 0) {
    if (CTableObj* existing = m_tags->Find(name)) m_tags->Delete(existing);
    if (m_tags->Add(tag) < 0) throw -1;
    return;
  }
  const CString groupName = name.Left(std::min(dot, kMaxGroupNameChars));
  tag->SetName(name.Mid(dot + 1));
  auto* group = static_cast<CTagGroup*>(m_tagGroups->Find(groupName));
  if (group == nullptr) {
    if (groupName.IsEmpty() || groupName[0] == u'_') {
      LogEventById(nx::model::kEvtCsvBadGroupName, line, static_cast<const WCHAR*>(groupName));
      throw -1;
    }
    group = new CTagGroup(false, true);
    group->SetName(groupName);
    if (m_tagGroups->AddTagGroup(group, nullptr, nullptr) == 0) {
      delete group;
      throw -1;
    }
  }
  group->ImportCSV(tag, line);
}
