// The project as the computed tags' project services: record lookups by dotted path, the
// test for a table of leaves, the computed tags' own writes to their complete items and the
// device reads of their sources.
#pragma once

#include "server/computed/project_services.h"

class CProject;

namespace nx::project::adapters {

class ComputedProject final : public computed::ProjectServices {
 public:
  explicit ComputedProject(CProject& project) : m_project(project) {}

  CTableObj* FindObject(const WCHAR* path, short recordType) override;
  bool HasLeaves(const WCHAR* path) override;
  // A trusted write: the server's own writer, as the computed tags are.
  bool WriteItem(CItem* item, const VARIANT& value) override;
  // A device read of the item's source, as the project's RefreshItem makes it.
  bool RefreshItem(CItem* item) override;

 private:
  CProject& m_project;
};

}  // namespace nx::project::adapters
