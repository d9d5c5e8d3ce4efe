// A client started in a fresh folder: its registry store, its ini file, its lock folder and
// the user-interface thread are the test's own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/ui_thread.h"
#include "tests/support/temp_folder.h"
#include "tools/dxclient/app/client_app.h"

namespace nx::dxclient::testing {

// The texts of the items below `parent` (null: the roots), in order.
inline std::vector<std::u16string> TreeChildren(CTreeCtrl& tree, HTREEITEM parent) {
  std::vector<std::u16string> names;
  for (HTREEITEM item = parent == nullptr ? tree.GetRootItem() : tree.GetChildItem(parent); item != nullptr;
       item = tree.GetNextSiblingItem(item)) {
    names.emplace_back(std::u16string_view(tree.GetItemText(item)));
  }
  return names;
}

class ClientTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::u16string program_ = folder_.Wide("my.client");
  std::unique_ptr<CClientApp> app_;

  void SetUp() override {
    const char* runtime = ::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr) m_savedRuntime = runtime;
    m_hadRuntime = runtime != nullptr;
    ::setenv("XDG_RUNTIME_DIR", folder_.Os("").string().c_str(), 1);
    nx::registry::UseStoreFile(folder_.Wide("registry.reg"));
    nx::ui::RegisterUiThread();
  }

  void TearDown() override {
    if (app_) app_->ExitInstance();
    app_.reset();
    nx::ui::UnregisterUiThread();
    if (m_hadRuntime) {
      ::setenv("XDG_RUNTIME_DIR", m_savedRuntime.c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }

  // Starts the client of the test's program path; false when the start-up failed.
  bool Start(const WCHAR* textModule = u"" NX_DXCLIENT_TEXT) {
    app_ = std::make_unique<CClientApp>();
    return app_->InitInstance(program_, {}, false, textModule);
  }

  // Ends the client as closing its window does, and starts it again, as a new process would.
  bool Restart() {
    Stop();
    nx::registry::UseStoreFile(folder_.Wide("registry.reg"));
    return Start();
  }

  void Stop() {
    if (app_) app_->ExitInstance();
    app_.reset();
  }

 private:
  std::string m_savedRuntime;
  bool m_hadRuntime = false;
};

}  // namespace nx::dxclient::testing
