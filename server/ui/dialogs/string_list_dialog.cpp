#include "server/ui/dialogs/string_list_dialog.h"

#include <utility>

#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "server/ui/dialogs/dialog_ids.h"

namespace nx::configui {

CStringListDlg::CStringListDlg(const CString& title, std::vector<CString> strings, bool showExtraControl, CWnd* parent)
    : CDialog(kStringListDialog, parent),
      m_title(title),
      m_strings(std::move(strings)),
      m_showExtraControl(showExtraControl) {
  HandleNotification(LBN_SELCHANGE, kStringList, [this] { GetDlgItem(IDOK)->EnableWindow(HasSelection()); });
  HandleNotification(LBN_DBLCLK, kStringList, [this] {
    if (HasSelection()) OnOK();
  });
}

BOOL CStringListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_title);
  auto* list = GetDlgItemAs<CListBox>(kStringList);
  for (const CString& text : m_strings) list->AddString(text);
  GetDlgItem(kStringListExtra)->ShowWindow(m_showExtraControl ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  return TRUE;
}

void CStringListDlg::OnOK() {
  auto* list = GetDlgItemAs<CListBox>(kStringList);
  const int selected = list->GetCurSel();
  m_chosen.Empty();
  if (selected != LB_ERR) list->GetText(selected, m_chosen);
  EndDialog(IDOK);
}

bool CStringListDlg::HasSelection() const { return GetDlgItemAs<CListBox>(kStringList)->GetCurSel() != LB_ERR; }

}  // namespace nx::configui
