// The "User List" dialog: the users of the table in a list, with picture buttons to add a
// user (New), edit the selected one (Properties, also a double click) and delete it
// (Delete, only a user that is neither fixed nor the template nor the one logged in, after a
// Yes to the question when the server asks before deletions). The dialog changes the table it is given; the
// caller saves the table when it is modified.
#pragma once

#include "platform/ui/dialog.h"
#include "server/model/dialogs/bitmap_tool_button.h"
#include "server/model/dialogs/dialog_tool_tip.h"
#include "server/runtime/users/user_list_ctrl.h"

namespace nx::users {

class CUser;
class CUserTable;

class CUserListDialog : public CDialog {
 public:
  explicit CUserListDialog(CUserTable& table, CWnd* parent = nullptr);

  // The user logged in now (null: nobody), whom the dialog does not delete.
  void SetLoggedInUser(const CUser* user) { m_loggedIn = user; }

  BOOL OnInitDialog() override;

 private:
  void OnNew();
  void OnProperties();
  void OnDelete();
  void EnableUserButtons();
  bool MayDelete(const CUser* user) const;

  CUserTable& m_table;
  const CUser* m_loggedIn = nullptr;
  CUserListCtrl m_list;
  CBitmapToolButton m_newButton;
  CBitmapToolButton m_propertiesButton;
  CBitmapToolButton m_deleteButton;
  CDialogToolTipCtrl m_toolTip;
};

// Runs the "User List" dialog modally on the table; the logged-in user is not deleted.
void ShowUserList(CUserTable& table, CWnd* parent = nullptr, const CUser* loggedIn = nullptr);

}  // namespace nx::users
