/*
 * Edits a device's password and runs the transaction editor on its profile, in a property sheet or
 * a wizard. The password commands change only m_password, the page's working copy; OnApply writes
 * it to the device, and in a wizard OnKillActive calls OnApply when the page is left. The login
 * state lives in m_prop and changes at once, without Apply. Handlers that change either one end in
 * UpdateButtons, which works out the enabled buttons from both.
 */
#include "drivers/usercfg/txndrv/pages/editor_page.h"

#include "common/contract/channel.h"
#include "drivers/usercfg/txndrv/channel_settings.h"
#include "drivers/usercfg/txndrv/editor_launcher.h"
#include "drivers/usercfg/txndrv/pages/page_ids.h"
#include "drivers/usercfg/txndrv/pages/password_dialogs.h"
#include "drivers/usercfg/txndrv/pages/wait_time_page.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"

namespace nx::txndrv::pages {

// The cast of customProp is unchecked, so the entry must carry a CTxnDeviceProp; AssignDevicePage
// tests that before it makes the page.
CEditorPage::CEditorPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kEditorWizard, kEditorSheet, kEditorHelp),
      m_prop(*static_cast<CTxnDeviceProp*>(entry->customProp)),
      m_password(m_prop.Get().password) {
  HandleCommand(kLaunchButton, [this] { OnLaunch(); });
  HandleCommand(kLogInButton, [this] { OnLogIn(); });
  HandleCommand(kLogOutButton, [this] { OnLogOut(); });
  HandleCommand(kChangePasswordButton, [this] { OnChangePassword(); });
  HandleCommand(kAddPasswordButton, [this] { OnAddPassword(); });
}

BOOL CEditorPage::OnInitDialog() {
  const BOOL result = CDriverPropertyPage::OnInitDialog();
  UpdateButtons();
  return result;
}

BOOL CEditorPage::OnSetActive() {
  if (IsWizardPage()) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  }
  // Clearing the flag here means OnKillActive complains only about changes made after the page was
  // shown.
  if (IsInUse()) SetModifiedFlag(FALSE);
  UpdateButtons();
  return CDriverPropertyPage::OnSetActive();
}

BOOL CEditorPage::OnKillActive() {
  if (IsInUse()) {
    // A change typed while the device is in use cannot be kept: the working copy goes back to the
    // stored password, and the page may still be left.
    if (IsModified()) {
      FwMessageBox(nx::framework_strings::kPageInUse);
      m_password = m_prop.Get().password;
      SetModifiedFlag(FALSE);
      UpdateButtons();
    }
  } else if (IsWizardPage()) {
    OnApply();
  }
  return TRUE;
}

BOOL CEditorPage::OnApply() {
  // The device can come into use after the password was typed, so the test is repeated at the
  // moment of storing.
  if (!IsInUse()) m_prop.SetPassword(m_password);
  SetModifiedFlag(FALSE);
  return TRUE;
}

// Protection is judged by the working copy, not the stored password. Adding "ABC" while logged out
// turns Launch and Add off and Log In and Change on, even before Apply.
void CEditorPage::UpdateButtons() {
  const bool protectedDevice = !m_password.IsEmpty();
  const bool loggedIn = m_prop.IsLoggedIn();
  EnableButton(kLogInButton, protectedDevice && !loggedIn);
  EnableButton(kLogOutButton, protectedDevice && loggedIn);
  EnableButton(kChangePasswordButton, protectedDevice);
  EnableButton(kAddPasswordButton, !protectedDevice);
  EnableButton(kLaunchButton, !protectedDevice || loggedIn);
}

void CEditorPage::EnableButton(UINT id, bool enable) {
  if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(enable ? TRUE : FALSE);
}

void CEditorPage::OnAddPassword() {
  if (!AskNewPassword(this, m_password)) return;
  UpdateButtons();
  OnControlChanged();
}

void CEditorPage::OnChangePassword() {
  if (!AskChangedPassword(this, m_password)) return;
  UpdateButtons();
  OnControlChanged();
}

void CEditorPage::OnLogIn() {
  if (!AskLogIn(this, m_password)) return;
  // Logging in is no setting to store, so the page is not marked as changed.
  m_prop.MarkLoggedIn();
  UpdateButtons();
}

void CEditorPage::OnLogOut() {
  m_prop.LogOut();
  UpdateButtons();
}

void CEditorPage::OnLaunch() {
  if (IsInUse()) {
    FwMessageBox(strings::kDisconnectClientFirst);
    return;
  }
  FreezeSheet(true);
  const auto profile = m_prop.GetProfile();
  CTableObj* device = m_prop.GetDevice();
  auto* channelProp =
      Entry().channel != nullptr ? dynamic_cast<CTxnChannelProp*>(Entry().channel->GetCustomProp()) : nullptr;
  bool updated = false;
  if (profile != nullptr) {
    // The name and channel modes are copied into the profile before the run, so the editor starts
    // from the current settings.
    if (device != nullptr) profile->SetName(device->GetName());
    if (channelProp != nullptr) {
      const TxnChannelSettings mode = channelProp->Get();
      profile->SetUnsolicitedMode(mode.unsolicited ? 1 : 0);
      profile->SetKeyLength(mode.keyLength);
      channelProp->SetEditorOpened(true);
    }
    updated = EditorLauncher().RunEditor(profile);
  }
  if (updated) {
    m_prop.SetTagGenerationPending(true);
    CancelToClose();
    SetModifiedFlag(TRUE);
  }
  // Releasing goes through UpdateButtons, so only the buttons the password state permits come
  // back.
  FreezeSheet(false);
}

void CEditorPage::FreezeSheet(bool frozen) {
  auto* sheet = dynamic_cast<CPropertySheet*>(GetParent());
  if (sheet != nullptr) {
    if (IsWizardPage()) {
      sheet->SetWizardButtons(frozen ? 0 : PSWIZB_BACK | PSWIZB_NEXT);
    } else if (CWnd* ok = sheet->GetDlgItem(IDOK)) {
      ok->EnableWindow(frozen ? FALSE : TRUE);
    }
    if (CWnd* cancel = sheet->GetDlgItem(IDCANCEL)) cancel->EnableWindow(frozen ? FALSE : TRUE);
    if (CMenu* menu = sheet->GetSystemMenu(FALSE)) menu->EnableMenuItem(SC_CLOSE, frozen ? MF_GRAYED : MF_ENABLED);
  }
  if (frozen) {
    for (const UINT id : {kLaunchButton, kLogInButton, kLogOutButton, kChangePasswordButton, kAddPasswordButton}) {
      EnableButton(id, false);
    }
  } else {
    UpdateButtons();
  }
}

bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CTxnDeviceProp*>(entry->customProp) == nullptr) return false;
  if (entry->index == 0) {
    new CEditorPage(entry);
    return true;
  }
  if (entry->index == 1) {
    new CWaitTimePage(entry);
    return true;
  }
  return false;
}

}  // namespace nx::txndrv::pages
