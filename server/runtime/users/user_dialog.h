// The user dialog: name, description, password (typed twice) and the four editable rights
// of a user of the table, or of a new user that OK adds to the table. A new user starts
// with the template user's rights. The template user's name and password cannot be
// edited; a fixed user's rights cannot.
//
// OK refuses, keeping the dialog open: an empty name, a name another user has (case
// ignored), two different password texts, and a user other than the template left without
// a password (an account without one could never log in).
#pragma once

#include <memory>

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"

namespace nx::users {

class CUser;
class CUserTable;

class CUserDialog : public CDialog {
 public:
  // On a user of the table; without one, on a new user.
  CUserDialog(CUserTable& table, CUser* user, CWnd* parent = nullptr);
  // Destroys a new user the table did not take.
  ~CUserDialog() override;

  CUser* GetUser() const { return m_user; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  // The message that refuses the typed values, or 0.
  UINT CheckInput() const;

  CUserTable& m_table;
  std::unique_ptr<CUser> m_newUser;
  CUser* m_user;
  CString m_name;
  CString m_description;
  CString m_password;
  CString m_confirmation;
  bool m_passwordEdited = false;
  bool m_rights[4] = {};
};

}  // namespace nx::users
