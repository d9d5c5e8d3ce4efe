// The editor's main window on a profile of the test's, as the driver hands one over: the
// profile is written to a device swap file in a folder of the test's and the frame reads it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/paths/paths.h"
#include "platform/registry/registry_store.h"
#include "platform/ui/menu.h"
#include "platform/ui/ui_thread.h"
#include "tests/support/temp_folder.h"
#include "tools/txnedit/program/main_frame.h"

namespace nx::txnedit {

class EditorFrameTest : public ::testing::Test {
 protected:
  EditorFrameTest() {
    nx::ui::RegisterUiThread();
    nx::registry::UseStoreFile(dir_.Wide("registry.reg"));
  }

  // The frame on the swap file `name` of the folder; made and activated.
  std::unique_ptr<CMainFrame> Open(const char* name) {
    link_ = std::make_unique<CTxnEditorLink>(dir_.Wide(name), scope_);
    document_ = std::make_unique<CGADocument>(*link_, globals_);
    auto frame = std::make_unique<CMainFrame>(*document_, globals_);
    if (!frame->CreateFrame()) return nullptr;
    frame->ActivateFrame();
    return frame;
  }

  // The frame on the profile, handed over in "GASwap.tmp".
  std::unique_ptr<CMainFrame> OpenOn(txn::CTxnDeviceProfile& profile) {
    {
      CFile file(dir_.Wide("GASwap.tmp").c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::modeOwnerOnly);
      EXPECT_TRUE(profile.SaveWithHeader(&file));
    }
    return Open("GASwap.tmp");
  }

  bool Grey(CMainFrame& frame, UINT command) {
    nx::ui::UpdateMenuBar(frame.GetSafeHwnd());
    return (GetMenuState(::GetMenu(frame.GetSafeHwnd()), command, MF_BYCOMMAND) & MF_GRAYED) != 0;
  }

  TempFolder dir_;
  nx::sync::NamedObjectScope scope_{u"frame-test-" + nx::paths::FromOs(std::to_string(::getpid())), std::nullopt};
  TxnEditorGlobals globals_{dir_.Wide("GlobalSwap.tmp")};
  std::unique_ptr<CTxnEditorLink> link_;
  std::unique_ptr<CGADocument> document_;
};

}  // namespace nx::txnedit
