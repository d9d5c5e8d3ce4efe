// The About dialog and the confirmation dialog, driven headless.
#include <gtest/gtest.h>

#include <string>

#include "platform/resources/version.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_messages.h"
#include "server/runtime/dialogs/about_dialog.h"
#include "server/runtime/dialogs/confirm_dialog.h"
#include "tests/support/resource_application.h"

namespace nx::dialogs {
namespace {

namespace user = nx::ui::user;

constexpr nx::resources::ModuleVersionRecord kProgramVersion{.fileVersion = {4, 8, 12, 15}, .fileFlags = 0};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kProgramVersion};

std::u16string Text(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItem(id)->GetWindowText(text);
  return static_cast<const WCHAR*>(text);
}

class DialogsTest : public ::testing::Test {
 protected:
  nx::test::ResourceApplication application;
  nx::model::host::ScopedRuntimeServices services{nx::model::host::RuntimeServices{&application, nullptr, nullptr}};
};

TEST_F(DialogsTest, WithoutEditionTextsTheAboutDialogShowsTheDescriptionAndTheProgramsVersion) {
  int versionsShown = 0;
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    CString title;
    dialog.GetWindowText(title);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(title)), u"About Plexaro");
    EXPECT_EQ(Text(dialog, CAboutDlg::kDescription), u"Industrial communications server");
    EXPECT_EQ(Text(dialog, CAboutDlg::kVersion), u"V4.8.12.15 - U");
    EXPECT_FALSE(Text(dialog, CAboutDlg::kCopyright).empty());
    EXPECT_FALSE(Text(dialog, CAboutDlg::kContact).empty());
    ASSERT_TRUE(user::Click(dialog, CAboutDlg::kVersionsButton));
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  CAboutDlg dialog(nullptr, [&](CWnd*) { ++versionsShown; });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(versionsShown, 1);
}

TEST_F(DialogsTest, TheConfirmationDialogEndsWithTheAnswersOwnId) {
  for (const int answer : {IDYES, IDNO, CConfirmDlg::kYesToAll, IDCANCEL}) {
    nx::ui::ScriptedDialogs script{[answer](CWnd& dialog) {
      CString title;
      dialog.GetWindowText(title);
      EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(title)), u"Plexaro");
      EXPECT_EQ(Text(dialog, CConfirmDlg::kText), u"Delete 'Channel1'?");
      if (answer == IDCANCEL) {
        dialog.SendMessage(WM_CLOSE);
      } else {
        ASSERT_TRUE(user::Click(dialog, answer));
      }
    }};
    CConfirmDlg dialog(u"Delete 'Channel1'?");
    EXPECT_EQ(dialog.DoModal(), answer);
  }
}

}  // namespace
}  // namespace nx::dialogs
