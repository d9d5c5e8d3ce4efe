// The application object as far as the server's texts ask: its resource module is this
// build's resource file, its ini file the one a test names (none by default), and every
// other question gets a neutral answer. Tests of code that loads texts through the
// application install it in the runtime's services.
#pragma once

#include "server/model/driver_host/runtime_services.h"
#include "tests/support/server_resources.h"

namespace nx::test {

class ResourceApplication final : public nx::model::host::Application {
 public:
  HINSTANCE GetInstanceHandle() override { return nullptr; }
  HWND GetMainWindow() override { return nullptr; }
  HMODULE GetResourceModule() override { return ServerResources(); }
  CString GetHelpFileExtension() override { return CString(u".chm"); }
  CString GetProfilePath() override { return profilePath; }
  CHelpwrapBinding* GetHelpwrap() override { return nullptr; }
  CDriverTable* GetDriverTable() override { return nullptr; }
  CTable* GetChannelTable() override { return nullptr; }
  CHostResolver* GetHostResolver() override { return nullptr; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}

  CString profilePath;
};

}  // namespace nx::test
