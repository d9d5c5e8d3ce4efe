/*
 * Asks for a search and keeps its settings in the profile, which the free read and write functions
 * share with other callers. The dialog loads them into its controls on opening; the find button
 * copies the controls back into m_settings, stores them and closes with IDOK. Closing any other
 * way leaves the stored settings as they were.
 */
#include "server/ui/opc_diagnostics/find_dialog.h"

#include "platform/ui/app_profile.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "server/ui/opc_diagnostics/window_ids.h"

namespace nx::opcdiagui {

// With nothing stored this gives an empty text and both flags off.
FindSettings ReadFindSettings() {
  FindSettings settings;
  settings.text = nx::ui::GetAppProfileString(kFindSection, u"Find Text", u"");
  settings.matchCase = nx::ui::GetAppProfileInt(kFindSection, u"Match Case", 0) != 0;
  settings.searchDetails = nx::ui::GetAppProfileInt(kFindSection, u"Search Details", 0) != 0;
  return settings;
}

void WriteFindSettings(const FindSettings& settings) {
  nx::ui::WriteAppProfileString(kFindSection, u"Find Text", settings.text);
  nx::ui::WriteAppProfileInt(kFindSection, u"Match Case", settings.matchCase ? 1 : 0);
  nx::ui::WriteAppProfileInt(kFindSection, u"Search Details", settings.searchDetails ? 1 : 0);
}

COpcDiagnosticsFindDlg::COpcDiagnosticsFindDlg(CWnd* parent) : CDialog(kFindDialog, parent) {
  HandleNotification(EN_CHANGE, kFindTextEdit, [this] { EnableFind(); });
  HandleCommand(kFindButton, [this] { OnFind(); });
}

BOOL COpcDiagnosticsFindDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_settings = ReadFindSettings();
  SetDlgItemText(kFindTextEdit, m_settings.text.c_str());
  CheckDlgButton(kMatchCaseBox, m_settings.matchCase ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSearchDetailsBox, m_settings.searchDetails ? BST_CHECKED : BST_UNCHECKED);
  // Sets the button for the initial text too, so an empty stored text leaves it disabled.
  EnableFind();
  return TRUE;
}

void COpcDiagnosticsFindDlg::EnableFind() {
  GetDlgItem(kFindButton)->EnableWindow(GetDlgItem(kFindTextEdit)->GetWindowTextLength() > 0);
}

void COpcDiagnosticsFindDlg::OnFind() {
  CString text;
  GetDlgItemText(kFindTextEdit, text);
  // An empty text leaves the dialog open, with m_settings and the profile untouched.
  if (text.IsEmpty()) return;
  m_settings.text = std::u16string(std::u16string_view(text));
  m_settings.matchCase = IsDlgButtonChecked(kMatchCaseBox) == BST_CHECKED;
  m_settings.searchDetails = IsDlgButtonChecked(kSearchDetailsBox) == BST_CHECKED;
  WriteFindSettings(m_settings);
  EndDialog(IDOK);
}

}  // namespace nx::opcdiagui
