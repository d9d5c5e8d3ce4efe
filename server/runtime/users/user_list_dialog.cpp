/*
 * Shows the user table in a list and turns button clicks and double clicks into changes of that
 * table. The constructor binds the handlers, OnInitDialog connects the controls and fills the
 * list, and each later selection change runs EnableUserButtons. New and Properties leave the
 * editing to CUserDialog and refresh the row after OK. MayDelete holds the deletion rule for both
 * the button state and the deletion itself.
 */
#include "server/runtime/users/user_list_dialog.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/help.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/users/user.h"
#include "server/runtime/users/user_dialog.h"
#include "server/runtime/users/user_dialog_ids.h"
#include "server/runtime/users/user_table.h"
#include "server/widgets/confirm_deletions.h"

namespace nx::users {
namespace {

constexpr DWORD kToolButton = BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP;

// The buttons' captions are their tooltips.
constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_LISTVIEW,
     kUserList,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {10, 40, 410, 240}},
    {WC_BUTTON, kUserNew, u"New User", kToolButton, {10, 10, 34, 34}},
    {WC_BUTTON, kUserProperties, u"Properties", kToolButton, {38, 10, 62, 34}},
    {WC_BUTTON, kUserDelete, u"Delete", kToolButton, {66, 10, 90, 34}},
    {WC_BUTTON, IDOK, u"Close", BS_DEFPUSHBUTTON | WS_TABSTOP, {260, 250, 330, 272}},
    {WC_BUTTON, IDHELP, u"Help", BS_PUSHBUTTON | WS_TABSTOP, {340, 250, 410, 272}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{kUserListDialog, u"User List", {420, 282}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CUserListDialog::CUserListDialog(CUserTable& table, CWnd* parent) : CDialog(kUserListDialog, parent), m_table(table) {
  HandleCommand(kUserNew, [this] { OnNew(); });
  HandleCommand(kUserProperties, [this] { OnProperties(); });
  HandleCommand(kUserDelete, [this] { OnDelete(); });
  // A double click on empty space also arrives here; OnProperties returns when no user is
  // selected.
  HandleNotify(NM_DBLCLK, kUserList, [this](NMHDR*, LRESULT*) { OnProperties(); });
  HandleNotify(LVN_ITEMCHANGED, kUserList, [this](NMHDR*, LRESULT*) { EnableUserButtons(); });
  HandleCommand(IDHELP, [] { nx::model::Dialogs().WinHelp(kUserListHelpTopic, HELP_CONTEXT); });
}

BOOL CUserListDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // New is not disabled by this dialog, so one picture serves both states.
  m_newButton.LoadBitmaps(kNewBitmap, kNewBitmap);
  m_propertiesButton.LoadBitmaps(kPropertiesBitmap, kPropertiesDisabledBitmap);
  m_deleteButton.LoadBitmaps(kDeleteBitmap, kDeleteDisabledBitmap);
  m_newButton.SubclassDlgItem(kUserNew, this);
  m_propertiesButton.SubclassDlgItem(kUserProperties, this);
  m_deleteButton.SubclassDlgItem(kUserDelete, this);
  m_toolTip.Create(this);
  for (CWnd* button : {static_cast<CWnd*>(&m_newButton), static_cast<CWnd*>(&m_propertiesButton),
                       static_cast<CWnd*>(&m_deleteButton)}) {
    m_toolTip.AddToolTip(button);
  }
  m_list.Attach(kUserList, this);
  m_list.Fill(&m_table);
  // Sets the first button state explicitly, since an empty list has no items to send a change
  // notification for.
  EnableUserButtons();
  return TRUE;
}

void CUserListDialog::EnableUserButtons() {
  const auto* user = static_cast<CUser*>(m_list.GetSelectedRecord());
  m_propertiesButton.Enable(user != nullptr ? TRUE : FALSE);
  m_deleteButton.Enable(MayDelete(user) ? TRUE : FALSE);
}

// Compares addresses, so the logged-in user must be the table's own object and not a copy. With
// nobody logged in, the null pointer matches no user.
bool CUserListDialog::MayDelete(const CUser* user) const {
  return user != nullptr && user->IsDeletable() && user != m_loggedIn;
}

void CUserListDialog::OnNew() {
  CUserDialog dialog(m_table, nullptr, this);
  // After OK the table owns the new user, so the pointer stays good when the dialog goes out of
  // scope.
  if (dialog.DoModal() == IDOK) m_list.SetRecord(dialog.GetUser());
}

void CUserListDialog::OnProperties() {
  auto* user = static_cast<CUser*>(m_list.GetSelectedRecord());
  if (user == nullptr) return;
  // Cleared first so that IsModified afterwards tells of this edit alone, and an OK without
  // changes leaves the row as it is.
  user->SetModified(false);
  CUserDialog dialog(m_table, user, this);
  if (dialog.DoModal() == IDOK && user->IsModified()) m_list.SetRecord(user);
}

void CUserListDialog::OnDelete() {
  auto* user = static_cast<CUser*>(m_list.GetSelectedRecord());
  // Repeats the button's condition, so the deletion does not depend on the button state being
  // current.
  if (!MayDelete(user)) return;
  if (nx::widgets::ConfirmDeletions() &&
      AfxMessageBox(nx::model::host::ServerText(kMsgConfirmUserDelete), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  // The row goes while its record still exists. The pointer was fetched before, because afterwards
  // the selection no longer leads to this user, and it is not used after Delete.
  m_list.DeleteSelected();
  user->Delete();
  m_table.SetModified(true);
}

void ShowUserList(CUserTable& table, CWnd* parent, const CUser* loggedIn) {
  CUserListDialog dialog(table, parent);
  // Must come before DoModal, because OnInitDialog already asks MayDelete for the first button
  // state.
  dialog.SetLoggedInUser(loggedIn);
  dialog.DoModal();
}

}  // namespace nx::users
