// CDevice: the tree below a device (own tags, tag groups, client tags and the internal
// groups), the hint and model tag groups made from the device's model, and browsing.
#include "common/contract/device.h"
#include "common/contract/hint.h"
#include "common/contract/model_info.h"
#include "common/contract/tag_group.h"
#include "platform/mfc/cstring_array.h"
#include "server/model/driver_host/driver.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/item_path.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"

using nx::model::RecordLock;
namespace model = nx::model;

namespace {

// Internal objects have names that begin with "_".
bool IsInternalName(const CString& name) { return !name.IsEmpty() && name[0] == u'_'; }

// A hint or model tag: named and addressed by the hint's text, without a value.
CInternalTag* MakeHintTag(const CHint& hint) {
  auto* tag = new CInternalTag(hint.GetText(), hint.GetDataType(), hint.IsReadWrite());
  tag->SetAddress(hint.GetText());
  return tag;
}

using HintGetter = const CHint& (CModelInfo::*)(UINT) const;

// Fills the group with one tag per hint of the model, making the group when it is missing;
// a model without hints loses the group.
void RebuildHintGroup(CTagGroup*& group, CTagGroupTable& internalGroups, UINT nameId, UINT count,
                      const CModelInfo& model, HintGetter hintAt) {
  if (count == 0) {
    if (group != nullptr) internalGroups.Delete(group);
    group = nullptr;
    return;
  }
  if (group == nullptr) {
    group = new CTagGroup(true, false);
    group->SetName(model::InternalName(nameId));
    if (internalGroups.Add(group) < 0) {
      delete group;
      group = nullptr;
      return;
    }
  } else {
    group->GetTagTable()->DeleteAll();
  }
  CTagTable* tags = group->GetTagTable();
  for (UINT index = count; index-- > 0;) {
    CInternalTag* tag = MakeHintTag((model.*hintAt)(index));
    if (tags->Add(tag) < 0) delete tag;
  }
}

}  // namespace

int CDevice::GetTagCount() { return m_tags->GetCount() + m_tagGroups->GetTagCount(); }

void CDevice::ValidateTags() {
  m_tags->ValidateTags();
  m_tagGroups->ValidateTags();
}

bool CDevice::CanAlias(CTagGroup* group) { return group != nullptr && group == m_internalTagGroup; }

int CDevice::AddTag(CTag* tag, bool notify) { return m_tags->AddTag(tag, notify); }

CTag* CDevice::FindTag(const WCHAR* name) {
  if (IsInternalName(CString(name))) return nullptr;
  return static_cast<CTag*>(m_tags->Find(name));
}

int CDevice::AddTagGroup(CTagGroup* group, CWnd* parent, CString* errorText) {
  return m_tagGroups->AddTagGroup(group, parent, errorText);
}

CTagGroup* CDevice::FindTagGroup(const WCHAR* name) {
  if (CTableObj* group = m_tagGroups->Find(name)) return static_cast<CTagGroup*>(group);
  return static_cast<CTagGroup*>(m_internalGroups->Find(name));
}

bool CDevice::AddClientTag(CTag* tag) { return m_clientTags->Add(tag) >= 0; }

CTag* CDevice::FindClientTag(const WCHAR* name) { return static_cast<CTag*>(m_clientTags->Find(name)); }

void CDevice::InitializeHints() {
  CModelInfo* model = FindModelRecord();
  if (model == nullptr) return;
  {
    RecordLock lock(*this);
    // The driver's spelling of the model wins; that is no change of the project.
    if (m_model != model->GetName()) m_model = model->GetName();
  }
  RebuildHintGroup(m_hintGroup, *m_internalGroups, model::kGroupHints, model->GetNumHints(), *model,
                   &CModelInfo::GetHint);
  RebuildHintGroup(m_modelTagGroup, *m_internalGroups, model::kGroupModelTags, model->GetNumTags(), *model,
                   &CModelInfo::GetTag);
}

CTagTable* CDevice::GetHints() { return GetLeaves(model::InternalName(model::kGroupHints)); }

void CDevice::GetBranches(const WCHAR* path, CStringArray& names) {
  const model::ItemPathStep step = model::SplitItemPath(path);
  if (step.first.IsEmpty() && !step.hasRest) {
    for (CTagGroup* group : {m_internalTagGroup, m_hintGroup, m_modelTagGroup}) {
      if (group != nullptr) names.Add(group->GetName());
    }
    for (int index = 0; index < m_tagGroups->GetCount(); ++index) names.Add(m_tagGroups->GetAt(index)->GetName());
    return;
  }
  if (CTableObj* group = m_tagGroups->Find(step.first)) static_cast<CTagGroup*>(group)->GetBranches(step.rest, names);
}

CTagTable* CDevice::GetLeaves(const WCHAR* path) {
  const model::ItemPathStep step = model::SplitItemPath(path);
  if (step.first.IsEmpty() && !step.hasRest) return m_tags;
  auto* group = static_cast<CTagGroup*>(m_tagGroups->Find(step.first));
  if (step.hasRest) return group != nullptr ? group->GetLeaves(step.rest) : nullptr;
  if (IsInternalName(step.first)) {
    if (CTableObj* internal = m_internalGroups->Find(step.first)) {
      return static_cast<CTagGroup*>(internal)->GetTagTable();
    }
  }
  if (group != nullptr) return group->GetTagTable();
  auto* tag = static_cast<CTag*>(m_tags->Find(step.first));
  return tag != nullptr ? tag->GetProperties() : nullptr;
}
