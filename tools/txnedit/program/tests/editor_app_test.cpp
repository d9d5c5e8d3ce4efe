// The editor's help and About box: the ".chm" file above the program's folder where it is, its contents and
// search at the default topic and a context at its number; without it the ".hlp" file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths/paths.h"
#include "platform/ui/cmd_target.h"
#include "platform/ui/help.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tests/support/temp_folder.h"
#include "tools/txnedit/editor/frame_commands.h"
#include "tools/txnedit/program/about_dialog.h"
#include "tools/txnedit/program/txn_editor_app.h"

namespace nx::txnedit {
namespace {

TEST(EditorAppTest, TheHtmlHelpFileOpensAtItsDefaultTopicOrAtAContext) {
  TempFolder root;
  std::filesystem::create_directories(root.Os("help"));
  std::filesystem::create_directories(root.Os("utilities"));
  // An empty file will do: which help is chosen depends on the file being there, not on its
  // contents.
  root.WriteAll("help/txndrv.chm", "");
  nx::paths::ScopedProgramFolder folder(root.Wide("utilities"));
  CTxnEditorApp app({});
  // The ".." stays in the path as it is, so the expected text is put together in the same way and
  // not normalised.
  EXPECT_EQ(app.HelpPath(), root.Wide("utilities/") + u"../help/txndrv.chm");
  nx::ui::HelpRecorder recorder;
  ASSERT_TRUE(app.OnCmdMsg(commands::kHelpContents, CN_COMMAND, nullptr, nullptr));
  ASSERT_TRUE(app.OnCmdMsg(commands::kHelpSearch, CN_COMMAND, nullptr, nullptr));
  app.WinHelp(42, HELP_CONTEXT);
  const std::vector<nx::ui::HelpRequest> requests = recorder.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // Contents and search give the same request, the default topic with data 0; only the third
  // request carries a number, the context 42.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(requests[i].file, app.HelpPath());
    EXPECT_EQ(requests[i].command, HH_DISPLAY_TOPIC);
    EXPECT_EQ(requests[i].data, 0u);
  }
  EXPECT_EQ(requests[2].command, HH_HELP_CONTEXT);
  EXPECT_EQ(requests[2].data, 42u);
}

TEST(EditorAppTest, WithoutTheHtmlHelpFileTheOlderHelpIsAskedFor) {
  TempFolder root;
  nx::paths::ScopedProgramFolder folder(root.Wide("utilities"));
  CTxnEditorApp app({});
  // Nothing was written below the root, so the lookup for the ".chm" fails and the path ends in
  // ".hlp".
  EXPECT_EQ(app.HelpPath(), root.Wide("utilities/") + u"../help/txndrv.hlp");
}

TEST(EditorAppTest, TheAboutBoxShowsTheProgramsDescriptionAndVersion) {
  CTxnEditorApp app({});
  CString description;
  CString version;
  // The script runs while the modal box is open. It copies both texts into locals, as the controls
  // are gone once the box closes, and then clicks OK to end the modal loop.
  nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
    dialog.GetDlgItemText(CAboutDialog::kDescription, description);
    dialog.GetDlgItemText(CAboutDialog::kVersion, version);
    nx::ui::user::Click(dialog, IDOK);
  }};
  ASSERT_TRUE(app.OnCmdMsg(commands::kAbout, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(dialogs.Shown(), std::vector<std::u16string>{u"About User Configurable Driver"});
  EXPECT_EQ(description, u"User Configurable Driver");
  // Searching backwards from position 0 can only match at the start, so this checks the prefix and
  // leaves the rest of the version text open.
  EXPECT_EQ(std::u16string(version).rfind(u"V1.0.0.0 - U", 0), 0u);
}

}  // namespace
}  // namespace nx::txnedit
