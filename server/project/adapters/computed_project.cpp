#include "server/project/adapters/computed_project.h"

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"

namespace nx::project::adapters {

CTableObj* ComputedProject::FindObject(const WCHAR* path, short recordType) {
  return m_project.FindObject(path, recordType);
}

bool ComputedProject::HasLeaves(const WCHAR* path) {
  // The project also lists a tag's property tags as leaves under the tag: only the tables of
  // devices and groups count.
  ProjectLock lock(m_project);
  CTable* leaves = m_project.GetLeaves(path);
  CTableObj* owner = leaves != nullptr ? leaves->GetOwner() : nullptr;
  if (owner == nullptr) return false;
  const short type = owner->GetType();
  return type == kRecordDevice || type == kRecordTagGroup || type == kRecordComputedTagGroup;
}

bool ComputedProject::WriteItem(CItem* item, const VARIANT& value) {
  return m_project.WriteItem(item, value, 0, 1, nullptr) != FALSE;
}

bool ComputedProject::RefreshItem(CItem* item) { return m_project.RefreshItem(item) != FALSE; }

}  // namespace nx::project::adapters
