/*
 * Makes, copies and adds sub-group records for the base table; a copy that throws comes back as
 * null, so callers test one result.
 */
#include "server/computed/computed_tag_group_table.h"

#include <new>

#include "server/computed/computed_tag_group.h"
#include "server/model/records/object_messages.h"

namespace {

constexpr int kGroupTableGrowStep = 64;

}  // namespace

CAdvancedTagGroupTable::CAdvancedTagGroupTable() : CTable(kRecordComputedTagGroup, true, kGroupTableGrowStep) {}

CTableObj* CAdvancedTagGroupTable::CreateRecord() { return new (std::nothrow) CAdvancedTagGroup(); }

CTableObj* CAdvancedTagGroupTable::CopyRecord(int index) const {
  auto* group = static_cast<CAdvancedTagGroup*>(GetAt(index));
  if (group == nullptr) return nullptr;
  try {
    return new CAdvancedTagGroup(*group);
  } catch (...) {
    return nullptr;
  }
}

bool CAdvancedTagGroupTable::AddGroup(CAdvancedTagGroup* group) {
  if (group == nullptr) return false;
  CString name(group->GetName());
  // The name is settled before Add, so the group enters the table already unique; either failure
  // deletes the group, and the caller must not use it afterwards.
  if (!MakeUniqueName(name)) {
    group->Delete();
    return false;
  }
  group->SetName(name);
  if (Add(group) < 0) {
    group->Delete();
    return false;
  }
  nx::model::NotifyObjectAdded(0, group);
  return true;
}
