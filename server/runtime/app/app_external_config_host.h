// The application's side of the external configuration interface: the project's editor, the
// driver table, the schema folder, the copies of the project, the settings dialog, the
// Windows CE deployment probe, and the client's window standing in as the main window while
// the server's dialogs are shown for that client. Calls come from the user-interface thread
// (the dialogs) and from the client's thread (the lists and the XML operations).
#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "server/project/external/external_config_host.h"
#include "server/runtime/plugin_hosts/ce_deployment_library.h"

namespace nx::app {

class CServerApp;

class AppExternalConfigHost final : public project::external::ExternalConfigHost {
 public:
  explicit AppExternalConfigHost(CServerApp& app) : m_app(app) {}

  project::editing::CProjectEditor& GetEditor() override;
  CDriverTable& GetDriverTable() override;
  std::u16string GetSchemaFolder() override;
  bool SaveProjectCopy(const WCHAR* path, bool asCurrent, bool channelsOnly) override;
  void ShowSettings(CWnd* parent) override;
  BOOL IsWindowsCeSupported(const WCHAR* driverName) override;
  void BeginClientDialogs(CWnd* clientWindow) override;
  void EndClientDialogs() override;

 private:
  CServerApp& m_app;
  // The main windows that client windows stand in for, innermost last (a request may come
  // while the dialog of another one runs).
  std::vector<CWnd*> m_mainWindows;
  // Loaded at the first question.
  std::optional<plugins::CCeDeploymentLibrary> m_ceDeployment;
  nx::sync::OrderedMutex m_ceLock{nx::sync::LockLevel::kServerState};
};

}  // namespace nx::app
