#include "server/project/adapters/computed_project.h"

#include "server/project/project.h"

namespace nx::project::adapters {

CTableObj* ComputedProject::FindObject(const WCHAR* path, short recordType) {
  return m_project.FindObject(path, recordType);
}

bool ComputedProject::HasLeaves(const WCHAR* path) { return m_project.GetLeaves(path) != nullptr; }

bool ComputedProject::WriteItem(CItem* item, const VARIANT& value) {
  return m_project.WriteItem(item, value, 0, 1, nullptr) != FALSE;
}

}  // namespace nx::project::adapters
