// The "User List" dialog and the user dialog, driven by control ID: what the list shows,
// which buttons a selection enables, the user dialog's refusals, and what OK and Cancel
// leave in the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "server/runtime/users/user.h"
#include "server/runtime/users/user_dialog_ids.h"
#include "server/runtime/users/user_list_dialog.h"
#include "server/runtime/users/user_table.h"
#include "tests/support/resource_application.h"
#include "tests/support/temp_folder.h"

namespace nx::users {
namespace {

namespace user = nx::ui::user;
using Names = std::vector<std::u16string>;

// Reads one column from top to bottom, so a comparison with its result checks the order of the
// rows as well as their texts.
Names Column(CWnd& dialog, int column) {
  CListCtrl& list = *dialog.GetDlgItemAs<CListCtrl>(kUserList);
  Names texts;
  for (int item = 0; item < list.GetItemCount(); ++item) {
    texts.push_back(static_cast<const WCHAR*>(list.GetItemText(item, column)));
  }
  return texts;
}

// The dialog must hold a control with this ID, as the pointer is used without a check.
bool Enabled(CWnd& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }

// Holds one user of each kind the dialogs treat differently: the template user, one with fixed
// rights and an ordinary one.
class UserDialogsTest : public ::testing::Test {
 protected:
  UserDialogsTest() {
    // Set before any dialog runs, so registry access goes to a file in the test's own folder.
    nx::registry::UseStoreFile(folder.Wide("registry.reg"));
    Add(u"Default", u"", 1u << kRightTemplate | 1u << kRightProject | 1u << kRightEventLog);
    // Bit 0 plus bits 2 to 5, so the word is 0b111101: all rights, but not the template mark.
    Add(u"Admin", u"admin-pw", 1u << kRightFixed | 0b111100);
    Add(u"Operator", u"op-pw", 1u << kRightProject);
    // Building the table must not count as a change: the tests read IsModified afterwards to see
    // what the dialogs alone did.
    table.SetModified(false);
    for (int index = 0; index < table.GetCount(); ++index) table.GetAt(index)->SetModified(false);
  }
  void Add(const WCHAR* name, const WCHAR* password, DWORD rights) {
    auto* user = new CUser();
    user->SetName(name);
    CPassword holder;
    // An empty text stores no hash, which leaves Default without a password.
    holder.Set(password);
    user->SetPassword(holder);
    // SetRight ignores bits 0 and 1, so the fixed and template marks have to come in through the
    // whole word.
    user->SetRightsWord(rights);
    table.Add(user);
  }
  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const nx::ui::MessageBoxRequest& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }

  TempFolder folder;
  nx::test::ResourceApplication application;
  // Keeps the address of `application`, so it is declared after it and destroyed before it.
  nx::model::host::ScopedRuntimeServices services{nx::model::host::RuntimeServices{&application, nullptr, nullptr}};
  // IDYES is the scripted answer to each box, which lets the delete question go through.
  nx::ui::ScriptedMessageBoxes boxes{IDYES};
  CUserTable table;
};

TEST_F(UserDialogsTest, TheListShowsTheUsersAndEnablesDeleteOnlyForDeletableOnes) {
  // The script is in place before ShowUserList opens the dialog; the checks inside it run while
  // the dialog is up.
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    // The users were added as Default, Admin, Operator; the list shows them sorted by name, and
    // the row numbers below rely on that.
    EXPECT_EQ(Column(dialog, 0), (Names{u"Admin", u"Default", u"Operator"}));
    EXPECT_TRUE(Enabled(dialog, kUserProperties));
    // Nothing has been clicked yet, so this is the state the dialog opens with: Admin, in row 0,
    // is the selected user.
    EXPECT_FALSE(Enabled(dialog, kUserDelete)) << "Admin has fixed rights";
    ASSERT_TRUE(user::ClickListItem(dialog, kUserList, 1));
    EXPECT_FALSE(Enabled(dialog, kUserDelete)) << "the template user";
    ASSERT_TRUE(user::ClickListItem(dialog, kUserList, 2));
    // Operator's word is 0b000100, with neither the fixed nor the template bit, so IsDeletable
    // holds.
    EXPECT_TRUE(Enabled(dialog, kUserDelete));
    ASSERT_TRUE(user::Click(dialog, kUserDelete));
    EXPECT_EQ(Column(dialog, 0), (Names{u"Admin", u"Default"}));
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  ShowUserList(table);
  EXPECT_EQ(table.FindUser(u"Operator"), nullptr);
  EXPECT_TRUE(table.IsModified());
  // One box only: changing the selection and closing with OK ask nothing.
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"Delete the selected user?"}));
}

// The user logged in is not deleted: every event names them, and the table is saved with them.
TEST_F(UserDialogsTest, TheLoggedInUserIsNotDeleted) {
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    ASSERT_TRUE(user::ClickListItem(dialog, kUserList, 2));
    EXPECT_FALSE(Enabled(dialog, kUserDelete)) << "Operator is logged in";
    // The result is not asserted, as the button is disabled; the unchanged column on the next line
    // shows that the click deleted nobody.
    user::Click(dialog, kUserDelete);
    EXPECT_EQ(Column(dialog, 0), (Names{u"Admin", u"Default", u"Operator"}));
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  CUser* loggedIn = table.FindUser(u"Operator");
  ShowUserList(table, nullptr, loggedIn);
  // Compares pointers, so the same object must still be in the table and not just a user of the
  // same name.
  EXPECT_EQ(table.FindUser(u"Operator"), loggedIn);
  EXPECT_FALSE(table.IsModified());
}

TEST_F(UserDialogsTest, ANewUserGetsTheTemplateRightsAndNeedsAValidNameAndPassword) {
  // The two steps are nested: the click on New opens the user dialog, the second function drives
  // it to its end, and only then does the first go on to check the list.
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
                                   ASSERT_TRUE(user::Click(dialog, kUserNew));
                                   EXPECT_EQ(Column(dialog, 0), (Names{u"Admin", u"Default", u"Guest", u"Operator"}));
                                   ASSERT_TRUE(user::Click(dialog, IDOK));
                                 },
                                 [](CWnd& entry) {
                                   // The boxes start from Default's word, 0b100110: bits 2 and 5
                                   // are checked, and bit 3 is not.
                                   EXPECT_EQ(entry.IsDlgButtonChecked(kUserProjectRightBox), BST_CHECKED);
                                   EXPECT_EQ(entry.IsDlgButtonChecked(kUserEventLogRightBox), BST_CHECKED);
                                   EXPECT_EQ(entry.IsDlgButtonChecked(kUserSecondRightBox), BST_UNCHECKED);
                                   // Each refused OK leaves the dialog open with its texts kept,
                                   // so every step below mends just the field that was refused
                                   // last.
                                   ASSERT_TRUE(user::Click(entry, IDOK));  // no name
                                   ASSERT_TRUE(user::ReplaceText(entry, kUserNameEdit, u"operator"));
                                   ASSERT_TRUE(user::Click(entry, IDOK));  // taken, other case
                                   ASSERT_TRUE(user::ReplaceText(entry, kUserNameEdit, u"Guest"));
                                   ASSERT_TRUE(user::Click(entry, IDOK));  // no password
                                   ASSERT_TRUE(user::ReplaceText(entry, kUserPasswordEdit, u"guest-pw"));
                                   ASSERT_TRUE(user::ReplaceText(entry, kUserConfirmEdit, u"guest-pX"));
                                   ASSERT_TRUE(user::Click(entry, IDOK));  // differ
                                   ASSERT_TRUE(user::ReplaceText(entry, kUserConfirmEdit, u"guest-pw"));
                                   ASSERT_TRUE(user::Click(entry, IDOK));
                                 }};
  ShowUserList(table);
  // Four refusals in the order of the clicks; the fifth OK adds no box. The second text quotes the
  // name as typed, not as stored.
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{
                            u"Enter a user name.",
                            u"The user name 'operator' is already in use.",
                            u"Enter a password for the user.",
                            u"The password and its confirmation differ.",
                        }));
  const CUser* guest = table.FindUser(u"Guest");
  ASSERT_NE(guest, nullptr);
  // An exact comparison: 0b100100 is the template's word without bit 1, so the new user does not
  // become a second template.
  EXPECT_EQ(guest->GetRights(), 1u << kRightProject | 1u << kRightEventLog);
  EXPECT_TRUE(table.CheckLogin(u"Guest", u"guest-pw"));
}

TEST_F(UserDialogsTest, TheTemplateAndFixedUsersKeepWhatTheyMayNotChange) {
  // The functions run in the order the dialogs open: the list, then Default from row 1, then Admin
  // from row 0.
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
                                   ASSERT_TRUE(user::ClickListItem(dialog, kUserList, 1));
                                   ASSERT_TRUE(user::Click(dialog, kUserProperties));
                                   ASSERT_TRUE(user::ClickListItem(dialog, kUserList, 0));
                                   ASSERT_TRUE(user::Click(dialog, kUserProperties));
                                   ASSERT_TRUE(user::Click(dialog, IDOK));
                                 },
                                 [](CWnd& entry) {
                                   // The template user cannot log in, so only its rights, which
                                   // new users start from, are open to change.
                                   EXPECT_FALSE(Enabled(entry, kUserNameEdit));
                                   EXPECT_FALSE(Enabled(entry, kUserPasswordEdit));
                                   EXPECT_FALSE(Enabled(entry, kUserConfirmEdit));
                                   EXPECT_TRUE(Enabled(entry, kUserProjectRightBox));
                                   ASSERT_TRUE(user::Click(entry, IDOK));
                                 },
                                 [](CWnd& entry) {
                                   // The reverse of the template user: the name may change, but
                                   // the fixed bit locks the rights.
                                   EXPECT_TRUE(Enabled(entry, kUserNameEdit));
                                   EXPECT_FALSE(Enabled(entry, kUserProjectRightBox));
                                   // These limits belong to the edit controls; CPassword itself
                                   // hashes a text of any length.
                                   EXPECT_EQ(entry.GetDlgItemAs<CEdit>(kUserPasswordEdit)->GetLimitText(), 15u);
                                   EXPECT_EQ(entry.GetDlgItemAs<CEdit>(kUserNameEdit)->GetLimitText(), 31u);
                                   // The password fields were not touched, yet no refusal is
                                   // expected: only a user without a password has to be given one.
                                   ASSERT_TRUE(user::Click(entry, IDOK));
                                 }};
  ShowUserList(table);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_FALSE(table.IsModified()) << "properties closed without changes modify nothing";
  // Shows that OK with untouched password fields keeps the old password and does not store what
  // they display.
  EXPECT_TRUE(table.CheckLogin(u"Admin", u"admin-pw"));
}

}  // namespace
}  // namespace nx::users
