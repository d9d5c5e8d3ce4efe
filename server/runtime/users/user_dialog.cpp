/*
 * Edits one user in a modal dialog, working on copies so that Cancel leaves a user of the table
 * untouched. The constructor chooses the user, a given one or a fresh one, and copies its name,
 * description and rights into members. DoDataExchange moves these members to and from the
 * controls, and OnOK reads them back, lets CheckInput judge them and only then writes to the user.
 * The stored password is not shown: m_passwordEdited records whether a password field was touched,
 * and without that the old password stays.
 */
#include "server/runtime/users/user_dialog.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/users/user.h"
#include "server/runtime/users/user_dialog_ids.h"
#include "server/runtime/users/user_table.h"

namespace nx::users {
namespace {

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// The order must follow the right bits: DoDataExchange pairs box i with m_rights[i], which stands
// for bit kRightProject + i.
constexpr UINT kRightBoxes[4] = {kUserProjectRightBox, kUserSecondRightBox, kUserStatusBarRightBox,
                                 kUserEventLogRightBox};

constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, 0xFFFF, u"&Name:", 0, {10, 12, 100, 28}},
    {WC_EDIT, kUserNameEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {105, 10, 330, 30}},
    {WC_STATIC, 0xFFFF, u"&Description:", 0, {10, 42, 100, 58}},
    {WC_EDIT, kUserDescriptionEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {105, 40, 330, 60}},
    {WC_STATIC, 0xFFFF, u"&Password:", 0, {10, 72, 100, 88}},
    {WC_EDIT, kUserPasswordEdit, u"", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, {105, 70, 330, 90}},
    {WC_STATIC, 0xFFFF, u"&Confirm:", 0, {10, 102, 100, 118}},
    {WC_EDIT, kUserConfirmEdit, u"", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, {105, 100, 330, 120}},
    {WC_BUTTON, kUserProjectRightBox, u"Change the &project", kCheck, {10, 132, 330, 148}},
    {WC_BUTTON, kUserSecondRightBox, u"Control the &runtime", kCheck, {10, 152, 330, 168}},
    {WC_BUTTON, kUserStatusBarRightBox, u"Use the &status bar and tray", kCheck, {10, 172, 330, 188}},
    {WC_BUTTON, kUserEventLogRightBox, u"Change the &event log settings", kCheck, {10, 192, 330, 208}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {100, 220, 170, 242}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {180, 220, 250, 242}},
    {WC_BUTTON, IDHELP, u"Help", BS_PUSHBUTTON | WS_TABSTOP, {260, 220, 330, 242}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{kUserDialog, u"User Properties", {340, 252}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CUserDialog::CUserDialog(CUserTable& table, CUser* user, CWnd* parent)
    : CDialog(kUserDialog, parent), m_table(table), m_user(user) {
  if (m_user == nullptr) {
    // m_newUser owns the fresh user until the table takes it; m_user points to the edited user in
    // both cases.
    m_newUser = std::make_unique<CUser>();
    m_user = m_newUser.get();
    if (const CUser* model = m_table.GetTemplateUser()) {
      // Bits below kRightProject are not copied, so the new user takes over only the rights the
      // boxes show.
      for (int bit = kRightProject; bit < kRightCount; ++bit) m_user->SetRight(bit, model->HasRight(bit));
    }
  }
  m_name = m_user->GetName();
  m_description = m_user->GetDescription();
  for (int bit = kRightProject; bit < kRightCount; ++bit) m_rights[bit - kRightProject] = m_user->HasRight(bit);
  for (const UINT edit : {kUserPasswordEdit, kUserConfirmEdit}) {
    // An edit control also sends EN_CHANGE when its text is set by code, so filling the fields can
    // set this flag too.
    HandleNotification(EN_CHANGE, edit, [this] { m_passwordEdited = true; });
  }
  HandleCommand(IDHELP, [] { nx::model::Dialogs().WinHelp(kUserHelpTopic, HELP_CONTEXT); });
}

CUserDialog::~CUserDialog() = default;

BOOL CUserDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  GetDlgItemAs<CEdit>(kUserNameEdit)->SetLimitText(kMaxUserNameChars);
  for (const UINT edit : {kUserPasswordEdit, kUserConfirmEdit}) {
    GetDlgItemAs<CEdit>(static_cast<int>(edit))->SetLimitText(kMaxPasswordChars);
  }
  const BOOL editableIdentity = m_user->IsTemplate() ? FALSE : TRUE;
  for (const UINT edit : {kUserNameEdit, kUserPasswordEdit, kUserConfirmEdit}) {
    GetDlgItem(static_cast<int>(edit))->EnableWindow(editableIdentity);
  }
  const BOOL editableRights = m_user->HasRight(kRightFixed) ? FALSE : TRUE;
  for (const UINT box : kRightBoxes) GetDlgItem(static_cast<int>(box))->EnableWindow(editableRights);
  // Comes after the base class has filled the fields, which may have set the flag; otherwise an
  // untouched password would count as edited to empty.
  m_passwordEdited = false;
  return TRUE;
}

void CUserDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kUserNameEdit, m_name);
  DDX_Text(dx, kUserDescriptionEdit, m_description);
  DDX_Text(dx, kUserPasswordEdit, m_password);
  DDX_Text(dx, kUserConfirmEdit, m_confirmation);
  for (int right = 0; right < 4; ++right) DDX_Check(dx, static_cast<int>(kRightBoxes[right]), m_rights[right]);
}

// Reports the first problem found, so an empty name is refused before the table is searched.
// Relies on OnOK having called UpdateData, since it judges the members and not the controls.
UINT CUserDialog::CheckInput() const {
  if (m_name.IsEmpty()) return kMsgNoUserName;
  const CUser* sameName = m_table.FindUser(m_name);
  // Finding the edited user itself is no clash: the user may keep the name or change only its
  // case.
  if (sameName != nullptr && sameName != m_user) return kMsgUserNameTaken;
  if (m_passwordEdited && m_password != m_confirmation) return kMsgPasswordsDiffer;
  // Untouched fields fall back on the stored password. Typing "abc" and erasing it again counts as
  // edited to empty, so it is refused even when a password is stored.
  const bool leftWithout = m_passwordEdited ? m_password.IsEmpty() : m_user->GetPassword().IsEmpty();
  if (!m_user->IsTemplate() && leftWithout) return kMsgPasswordRequired;
  return 0;
}

void CUserDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (const UINT problem = CheckInput()) {
    CString text;
    // The name is passed for every message; a text without a placeholder ignores it.
    text.Format(nx::model::host::ServerText(problem), static_cast<const WCHAR*>(m_name));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    const bool aboutName = problem == kMsgNoUserName || problem == kMsgUserNameTaken;
    GotoDlgCtrl(GetDlgItem(static_cast<int>(aboutName ? kUserNameEdit : kUserPasswordEdit)));
    return;
  }
  // The new password is set on a copy before anything is written to the user, so a failure here
  // leaves the user as it was and the dialog open.
  CPassword password = m_user->GetPassword();
  if (m_passwordEdited && !password.Set(m_password)) return;
  // Clearing the fields may set m_passwordEdited again, which no longer matters: the flag is not
  // read below.
  SetDlgItemText(kUserPasswordEdit, u"");
  SetDlgItemText(kUserConfirmEdit, u"");
  m_password.Empty();
  m_confirmation.Empty();
  if (m_name != CString(m_user->GetName())) m_user->SetName(m_name);
  m_user->SetPassword(password);
  m_user->SetDescription(m_description);
  for (int bit = kRightProject; bit < kRightCount; ++bit) m_user->SetRight(bit, m_rights[bit - kRightProject]);
  if (!m_user->IsInTable()) {
    // When the table refuses the user, m_newUser still owns it and the destructor frees it;
    // IDCANCEL keeps the caller from using it.
    if (m_table.Add(m_user) < 0) {
      EndDialog(IDCANCEL);
      return;
    }
    // Ownership passes to the table only after Add succeeded; keeping it here would destroy a user
    // the table holds.
    m_newUser.release();
  }
  EndDialog(IDOK);
}

}  // namespace nx::users
