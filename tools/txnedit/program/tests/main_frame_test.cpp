// The editor's main window headless, by command: started by hand it says so and closes; started
// on a swap file it shows the profile, enables its commands by the frame's rule, and keeps the
// bars and the verbose switch the user chose for the next run.
#include "tools/txnedit/program/main_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/resources/version.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "tools/txnedit/editor/frame_commands.h"
#include "tools/txnedit/editor/frame_layout.h"
#include "tools/txnedit/model/tag.h"
#include "tools/txnedit/program/tests/frame_fixture.h"

namespace nx::txnedit {
namespace {

using namespace commands;

constexpr nx::resources::ModuleVersionRecord kVersion{.companyName = u"Valdora", .productName = u"txnedit"};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

using MainFrameTest = EditorFrameTest;

TEST_F(MainFrameTest, StartedByHandItSaysSoAndCloses) {
  nx::ui::ScriptedMessageBoxes boxes{IDOK};
  std::unique_ptr<CMainFrame> frame = Open("missing.tmp");
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Transaction Editor must be invoked from server.");
  nx::ui::PumpMessages();
  EXPECT_EQ(frame->GetSafeHwnd(), nullptr) << "the window closed";
}

TEST_F(MainFrameTest, ItShowsTheProfileRulesItsCommandsAndKeepsTheUsersChoices) {
  {
    txn::CTxnDeviceProfile profile;
    profile.SetName(u"Unit");
    auto* tag = new txn::CTxnTag;
    tag->SetName(u"Level");
    ASSERT_TRUE(profile.AddTag(tag));
    CFile file(dir_.Wide("GASwap.tmp").c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::modeOwnerOnly);
    ASSERT_TRUE(profile.SaveWithHeader(&file));
  }
  nx::ui::ScriptedMessageBoxes boxes;
  std::unique_ptr<CMainFrame> frame = Open("GASwap.tmp");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(boxes.Boxes().empty());
  CTreeCtrl& tree = frame->ItemView().GetTreeCtrl();
  const HTREEITEM global = tree.GetRootItem();
  EXPECT_EQ(tree.GetItemText(global), u"_Global");
  const HTREEITEM device = tree.GetNextSiblingItem(global);
  EXPECT_EQ(tree.GetItemText(device), u"Unit");
  EXPECT_EQ(tree.GetItemText(tree.GetChildItem(device)), u"Level");

  // The tree is active with the device profile selected.
  EXPECT_FALSE(Grey(*frame, kNewTag));
  EXPECT_FALSE(Grey(*frame, kNewTagGroup));
  EXPECT_TRUE(Grey(*frame, kNewFunctionBlock)) << "only for the global profile";
  EXPECT_TRUE(Grey(*frame, kInsertFunctionBlock));
  EXPECT_TRUE(Grey(*frame, kRefreshValidation));
  EXPECT_FALSE(Grey(*frame, kUpdateServer));

  // The user hides the toolbar and turns verbose validation off; closing keeps both.
  ASSERT_TRUE(nx::ui::ChooseMenuCommand(frame->GetSafeHwnd(), AFX_IDW_TOOLBAR));
  ASSERT_TRUE(nx::ui::ChooseMenuCommand(frame->GetSafeHwnd(), kVerbose));
  nx::ui::PumpMessages();
  EXPECT_FALSE(frame->ToolBar().IsWindowVisible());
  EXPECT_FALSE(frame->TransactionView().IsVerbose());
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(frame->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(boxes.Boxes().empty()) << "nothing changed: closing asks nothing";
  const FrameLayout kept = ReadFrameLayout({1280, 1024});
  EXPECT_FALSE(kept.toolbar);
  EXPECT_FALSE(kept.verbose);
  EXPECT_TRUE(kept.statusBar);
}

}  // namespace
}  // namespace nx::txnedit
