// CLoginDlg: the user log-in. OK is enabled only while a name is typed; it is taken when
// the name is a user of the table (the template user, who never logs in, counts as unknown)
// and the password matches. A refusal beeps, empties the field that was wrong and keeps the
// dialog open. Every refusal is logged with the name and the count of failed attempts; after
// five the dialog gives up and ends with IDCANCEL, so that guessing needs a new dialog each
// time. The caller makes the chosen user current on IDOK.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"

namespace nx::users {
class CUser;
class CUserTable;
}  // namespace nx::users

namespace nx::configui {

class CLoginDlg : public CDialog {
 public:
  static constexpr int kMaxFailedAttempts = 5;

  explicit CLoginDlg(CWnd* parent = nullptr);

  // Set before DoModal; not owned.
  void SetUserTable(nx::users::CUserTable* users) { m_users = users; }
  // The user chosen by OK; null until then.
  nx::users::CUser* GetUser() const { return m_user; }
  int GetFailedAttempts() const { return m_failures; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Refuse(int edit, CString& member);

  nx::users::CUserTable* m_users = nullptr;
  nx::users::CUser* m_user = nullptr;
  CString m_name;
  CString m_password;
  int m_failures = 0;
};

}  // namespace nx::configui
