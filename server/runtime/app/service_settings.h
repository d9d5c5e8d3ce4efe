// The "Service" settings category: whether the server runs as a service, and the project a
// service start opens when the general "Default Project" is empty (the project closed last).
#pragma once

#include "platform/mfc/cstring.h"
#include "server/runtime/settings/settings_category.h"

namespace nx::app {

class CServiceSettings final : public settings::CSettingsCategory {
 public:
  CServiceSettings() : CSettingsCategory(u"Service") {}

  CPropertyPage* CreatePropertyPage() override { return nullptr; }

  // The program folder, before the category is registered: the default project lies in it.
  void SetProgramFolder(const CString& folder) { m_programFolder = folder; }

  bool startAsService = false;
  CString defaultProject;

 private:
  void LoadKeys() override;
  void SaveKeys() override;
  CString m_programFolder;
};

}  // namespace nx::app
