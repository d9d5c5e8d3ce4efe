/*
 * Creates, copies, adds and renames tag groups, and passes counting and validation on to each
 * group. Adding ends in the same steps whether the group was given or made by the dialog: internal
 * aliases first, then the notice of the new object.
 */
#include "server/model/tags/tag_group_table.h"

#include "common/contract/tag_group.h"
#include "server/model/records/object_messages.h"
#include "server/model/tags/tag_services.h"

namespace {

constexpr int kGrowStep = 16;

}  // namespace

CTagGroupTable::CTagGroupTable(bool internal) : CTable(kRecordTagGroup, !internal, kGrowStep), m_internal(internal) {}

CTagGroupTable::~CTagGroupTable() = default;

CTableObj* CTagGroupTable::CreateRecord() { return new CTagGroup(false, true); }

CTableObj* CTagGroupTable::CopyRecord(int index) const {
  auto* group = static_cast<CTagGroup*>(GetAt(index));
  return group != nullptr ? new CTagGroup(*group) : nullptr;
}

CTagGroupTable& CTagGroupTable::operator=(const CTagGroupTable& source) {
  CTable::operator=(source);
  m_internal = source.m_internal;
  return *this;
}

int CTagGroupTable::AddTagGroup(CTagGroup* group, CWnd* parent, CString* name) {
  if (group == nullptr) {
    // The group the dialog returns is not added here, unlike a given one; null ends the call with
    // 0.
    group = nx::model::Tags().RunTagGroupNameDialog(this, nullptr, parent);
    if (group == nullptr) return 0;
  } else {
    // The unique name is set before Add. If Add then fails, the caller's group keeps that new
    // name.
    CString unique(group->GetName());
    if (!MakeUniqueName(unique)) return 0;
    group->SetName(unique);
    if (Add(group) < 0) return 0;
  }
  nx::model::Tags().CreateInternalAliases(group);
  nx::model::NotifyObjectAdded(0, group);
  if (name != nullptr) *name = group->GetName();
  return 1;
}

int CTagGroupTable::EditTagGroup(CTagGroup* group, CWnd* parent) {
  return nx::model::Tags().RunTagGroupNameDialog(this, group, parent) != nullptr ? 1 : 0;
}

int CTagGroupTable::GetTagCount() {
  int count = 0;
  for (int i = 0; i < GetCount(); ++i) count += static_cast<CTagGroup*>(GetAt(i))->GetTagCount();
  return count;
}

void CTagGroupTable::ValidateTags() {
  for (int i = 0; i < GetCount(); ++i) static_cast<CTagGroup*>(GetAt(i))->ValidateTags();
}
