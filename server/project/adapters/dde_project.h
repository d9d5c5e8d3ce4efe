// The project as the DDE server's project: topics are the alias names, items resolve,
// refresh, write and activate through the project's item operations. Registering the
// settings and the news that the last DDE client is gone belong to the application, which
// hands in what to do for each (nothing when left empty).
#pragma once

#include <functional>

#include "server/dde/dde_project.h"

class CProject;

namespace nx::project::adapters {

struct DdeApplicationHooks {
  // Reserves the name another DDE interface registers (when the server has one), then
  // registers the category with the server's settings, which loads it.
  std::function<void(dde::CDdeSettings&)> registerSettings;
  // Tells the main window that the DDE clients are gone.
  std::function<void()> clientsReleased;
};

class DdeProject final : public dde::IDdeProject {
 public:
  DdeProject(CProject& project, DdeApplicationHooks hooks) : m_project(project), m_hooks(std::move(hooks)) {}

  bool IsAliasDefined(const CString& name) override;
  // A failure logged as a poke is the write event, else the failed DDE item.
  bool ValidateItem(const CString& itemId, bool log, bool poke) override;
  // A complex advanced tag resolves but is no DDE item: it is released again.
  bool ResolveItem(dde::CDdeItem& item, const CString& itemId) override;
  bool ReleaseItem(dde::CDdeItem& item) override;
  bool RefreshItem(dde::CDdeItem& item) override;
  // Items of tags only: a scalar value of another type is converted to the tag's client
  // type first; the write is trusted, as the server's own client writes are.
  bool WriteItem(dde::CDdeItem& item, const VARIANT& value, int option) override;
  bool ActivateItem(dde::CDdeItem& item, bool active) override;
  void RegisterSettings(dde::CDdeSettings& settings) override;
  std::vector<CString> AliasNames() override;
  void DdeClientsReleased() override;

 private:
  CProject& m_project;
  DdeApplicationHooks m_hooks;
};

}  // namespace nx::project::adapters
