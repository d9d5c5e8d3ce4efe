// The project's item service for the adapter tests: value holders of computed tags resolve,
// activate and release their items through the project.
#pragma once

#include "server/model/tags/tests/tag_test_support.h"
#include "server/project/project.h"

namespace nx::project::adapters::test {

class ProjectItemService final : public model::test::TestTagServices {
 public:
  explicit ProjectItemService(CProject& project) : m_project(project) {}
  bool ResolveItem(const WCHAR* itemId, DWORD scanRate, CItem* item) override {
    DATATYPE type = DATATYPE_DEFAULT;
    int writable = -1, complex = 0;
    return m_project.ResolveItem(itemId, type, writable, scanRate, complex, item) != FALSE;
  }
  bool ActivateItem(CItem* item, bool active) override { return m_project.ActivateItem(item, active) != FALSE; }
  bool ReleaseItem(CItem* item) override { return m_project.ReleaseItem(item) != FALSE; }

 private:
  CProject& m_project;
};

}  // namespace nx::project::adapters::test
