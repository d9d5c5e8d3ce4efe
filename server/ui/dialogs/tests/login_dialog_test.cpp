// The log-in dialog driven by control ID: when OK is enabled, which names and passwords it
// refuses and how, what it logs, and that it gives up after five refusals.
#include "server/ui/dialogs/login_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/ui/beep.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "server/runtime/users/password.h"
#include "server/runtime/users/user.h"
#include "server/runtime/users/user_table.h"
#include "server/ui/dialogs/dialog_ids.h"
#include "tests/support/resource_application.h"
#include "tests/support/temp_folder.h"

namespace nx::configui {
namespace {

namespace user = nx::ui::user;
using nx::users::CUser;

class RecordingLog final : public nx::model::host::EventLog {
 public:
  void AddEvent(int type, const WCHAR* text, const WCHAR*) override { events.emplace_back(type, text); }
  std::vector<std::pair<int, std::u16string>> events;
};

std::u16string Text(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return std::u16string(std::u16string_view(text));
}

// Types over the field's text; nothing empties it.
bool SetField(CWnd& dialog, int id, std::u16string_view text) {
  return user::ReplaceText(dialog, id, text.empty() ? std::u16string_view(u"\b") : text);
}

bool OkEnabled(CWnd& dialog) { return dialog.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }

class LoginDialogTest : public ::testing::Test {
 protected:
  LoginDialogTest() {
    nx::registry::UseStoreFile(folder.Wide("registry.reg"));
    Add(u"Default", u"", 1u << nx::users::kRightTemplate);
    Add(u"Admin", u"admin-pw", 1u << nx::users::kRightFixed);
    Add(u"Operator", u"op-pw", 1u << nx::users::kRightProject);
    dialog.SetUserTable(&table);
  }
  void Add(const WCHAR* name, const WCHAR* password, DWORD rights) {
    auto* record = new CUser();
    record->SetName(name);
    nx::users::CPassword holder;
    holder.Set(password);
    record->SetPassword(holder);
    record->SetRightsWord(rights);
    table.Add(record);
  }
  // Types the name and password and presses OK.
  static void Try(CWnd& dialog, const std::u16string& name, const std::u16string& password) {
    ASSERT_TRUE(SetField(dialog, kLoginNameEdit, name));
    ASSERT_TRUE(SetField(dialog, kLoginPasswordEdit, password));
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }

  TempFolder folder;
  nx::test::ResourceApplication application;
  RecordingLog log;
  nx::model::host::ScopedRuntimeServices services{nx::model::host::RuntimeServices{&application, &log, nullptr}};
  nx::ui::ScopedResourceModule resourceModule{nx::test::ServerResources()};
  nx::users::CUserTable table;
  CLoginDlg dialog;
};

TEST_F(LoginDialogTest, OkIsEnabledOnlyWhileANameIsTyped) {
  nx::ui::ScriptedDialogs script{[](CWnd& shown) {
    EXPECT_FALSE(OkEnabled(shown));
    ASSERT_TRUE(SetField(shown, kLoginNameEdit, u"a"));
    EXPECT_TRUE(OkEnabled(shown));
    ASSERT_TRUE(SetField(shown, kLoginNameEdit, u""));
    EXPECT_FALSE(OkEnabled(shown));
    ASSERT_TRUE(user::Click(shown, IDCANCEL));
  }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetUser(), nullptr);
}

TEST_F(LoginDialogTest, RefusalsBeepEmptyTheWrongFieldAndAreLogged) {
  struct Case {
    const char* why;
    std::u16string name;
    std::u16string password;
    std::u16string nameAfter;
    std::u16string passwordAfter;
  };
  const Case cases[] = {
      {"an unknown name", u"Nobody", u"x", u"", u"x"},
      {"the template user", u"Default", u"", u"", u""},
      {"a wrong password", u"Operator", u"wrong", u"Operator", u""},
      {"another user's password", u"operator", u"admin-pw", u"operator", u""},
  };
  nx::ui::BeepRecorder beeps;
  nx::ui::ScriptedDialogs script{[&](CWnd& shown) {
    for (const Case& c : cases) {
      Try(shown, c.name, c.password);
      EXPECT_EQ(Text(shown, kLoginNameEdit), c.nameAfter) << c.why;
      EXPECT_EQ(Text(shown, kLoginPasswordEdit), c.passwordAfter) << c.why;
      EXPECT_EQ(dialog.GetUser(), nullptr) << c.why;
    }
    Try(shown, u"OPERATOR", u"op-pw");  // names without regard to case
  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetUser(), table.FindUser(u"Operator"));
  EXPECT_EQ(beeps.Count(), 4u);
  EXPECT_EQ(dialog.GetFailedAttempts(), 4);
  ASSERT_EQ(log.events.size(), 4u);
  EXPECT_EQ(log.events[0],
            (std::pair<int, std::u16string>{1, u"Log-in refused for user 'Nobody' (failed attempt 1)."}));
  EXPECT_EQ(log.events[3].second, u"Log-in refused for user 'operator' (failed attempt 4).");
}

TEST_F(LoginDialogTest, AfterFiveRefusalsTheDialogGivesUp) {
  nx::ui::ScriptedDialogs script{[&](CWnd& shown) {
    for (int attempt = 1; attempt <= CLoginDlg::kMaxFailedAttempts; ++attempt) Try(shown, u"Admin", u"guess");
    EXPECT_EQ(dialog.EndResult(), IDCANCEL);
  }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetUser(), nullptr);
  ASSERT_EQ(log.events.size(), 6u);
  EXPECT_EQ(log.events.back().second, u"The log-in dialog closed after 5 failed attempts.");
}

}  // namespace
}  // namespace nx::configui
