#include "server/ui/dialogs/login_dialog.h"

#include "platform/ui/beep.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/server_messages.h"
#include "server/runtime/users/user.h"
#include "server/runtime/users/user_table.h"
#include "server/ui/dialogs/dialog_ids.h"

namespace nx::configui {
namespace {

constexpr UINT kSimpleBeep = 0xFFFFFFFF;

}  // namespace

CLoginDlg::CLoginDlg(CWnd* parent) : CDialog(kLoginDialog, parent) {
  HandleNotification(EN_CHANGE, kLoginNameEdit, [this] {
    CString name;
    GetDlgItemText(kLoginNameEdit, name);
    GetDlgItem(IDOK)->EnableWindow(!name.IsEmpty());
  });
}

BOOL CLoginDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  return TRUE;
}

void CLoginDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  if (!dx->m_bSaveAndValidate) return;
  DDX_Text(dx, kLoginNameEdit, m_name);
  DDX_Text(dx, kLoginPasswordEdit, m_password);
}

void CLoginDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_user = m_users ? m_users->FindUser(m_name) : nullptr;
  if (m_user && m_user->IsTemplate()) m_user = nullptr;
  if (!m_user) return Refuse(kLoginNameEdit, m_name);
  // The table's own check: a user without a password cannot log in either.
  if (!m_users->CheckLogin(m_name, m_password)) {
    m_user = nullptr;
    return Refuse(kLoginPasswordEdit, m_password);
  }
  EndDialog(IDOK);
}

void CLoginDlg::Refuse(int edit, CString& member) {
  MessageBeep(kSimpleBeep);
  ++m_failures;
  LogEventById(kTextLoginRefused, static_cast<const WCHAR*>(m_name), m_failures);
  if (m_failures >= kMaxFailedAttempts) {
    LogEventById(kTextLoginGivenUp, m_failures);
    EndDialog(IDCANCEL);
    return;
  }
  SetDlgItemText(edit, u"");
  GotoDlgCtrl(GetDlgItem(edit));
  member.Empty();
}

}  // namespace nx::configui
