// The "_System" tag group of the started runtime and its 1-second update thread.
#include "common/contract/tag_group.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_table.h"
#include "server/project/project.h"
#include "server/project/system_tag_values.h"

using nx::project::kSystemTags;

void CProject::CreateSystemTags() {
  auto* group = new CTagGroup(true, true);
  group->SetName(kSystemGroupName);
  if (m_systemGroups.Add(group) < 0) {
    delete group;
    return;
  }
  m_systemGroup = group;
  for (const auto& definition : kSystemTags)
    group->InsertTag(new CInternalTag(definition.name, definition.type, false));
  UpdateSystemTags(*group);
  m_systemTagThread.Start([this, group] { UpdateSystemTags(*group); });
}

void CProject::DestroySystemTags() {
  CTagGroup* group = m_systemGroup;
  m_systemGroup = nullptr;
  const bool joined = m_systemTagThread.Stop();
  m_systemGroups.Remove(group);
  // A thread that did not end may still be updating the tags: the group is then left to it.
  if (joined) delete group;
}

void CProject::UpdateSystemTags(CTagGroup& group) {
  nx::project::SystemTagInputs inputs;
  GetSystemTimeAsFileTime(&inputs.utc);
  inputs.clientCount = m_hosts != nullptr && m_hosts->clients != nullptr ? m_hosts->clients->GetClientCount() : 0;
  inputs.activeTagCount = m_activeTags.load();
  inputs.referencedTagCount = m_referencedTags.load();
  inputs.projectPath = GetPath();
  const auto values = nx::project::SystemTagValues(inputs);
  CTagTable* tags = group.GetTagTable();
  for (std::size_t i = 0; i < kSystemTags.size(); ++i) {
    if (auto* tag = static_cast<CInternalTag*>(tags->Find(kSystemTags[i].name))) tag->SetValue(values[i]);
  }
}
