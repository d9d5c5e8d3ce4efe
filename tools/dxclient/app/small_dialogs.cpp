/*
 * Builds the client's modal dialogs on templates from its text module and wires their controls to
 * handlers registered in the constructors. The resource module is switched by a base class that
 * comes before CDialog in the base list, so the switch is in force when the CDialog base is built,
 * and the CClientDialog body undoes it. A confirmation first looks in the profile, under a key
 * made of its two text ids, and opens only when no Yes is kept there. The machine name dialog
 * offers OK only while its name is not empty.
 */
#include "tools/dxclient/app/small_dialogs.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/help.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"
#include "tools/dxclient/app/client_app.h"
#include "tools/dxclient/app/client_ids.h"

namespace nx::dxclient {

// The current handle is read in the initializer, before the body replaces it; the other order
// would save the text module as the one to return to.
TemplateModuleScope::TemplateModuleScope(const CClientApp& app) : m_previous(AfxGetResourceHandle()) {
  AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(app.GetTextModule()));
}

void TemplateModuleScope::EndTemplateScope() { AfxSetResourceHandle(m_previous); }

CClientDialog::CClientDialog(CClientApp& app, UINT templateId, CWnd* parent)
    : TemplateModuleScope(app), CDialog(templateId, parent), m_app(app) {
  // Derived constructors run after this point, so CConfirmDialog has to name the text module
  // itself when it loads its bitmap.
  EndTemplateScope();
}

CConfirmDialog::CConfirmDialog(CClientApp& app, UINT titleId, UINT messageId, CWnd* parent)
    : CClientDialog(app, kTemplate, parent),
      m_titleId(titleId),
      m_messageId(messageId),
      m_bitmap(
          static_cast<HBITMAP>(LoadImageW(reinterpret_cast<HINSTANCE>(app.GetTextModule()), MAKEINTRESOURCEW(kBitmap),
                                          IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT))) {
  // Only Yes can be kept, so a ticked box disables No, and clearing it offers No again.
  HandleNotification(BN_CLICKED, kDoNotAsk,
                     [this] { GetDlgItem(IDNO)->EnableWindow(IsDlgButtonChecked(kDoNotAsk) == BST_CHECKED ? 0 : 1); });
  HandleCommand(IDYES, [this] {
    if (IsDlgButtonChecked(kDoNotAsk) == BST_CHECKED) m_app.Profile().WriteInt(kSection, std::u16string_view(Key()), 1);
    EndDialog(IDYES);
  });
  HandleCommand(IDNO, [this] { EndDialog(IDNO); });
}

CConfirmDialog::~CConfirmDialog() {
  // LoadImageW gives null when it fails, and then there is nothing to delete.
  if (m_bitmap != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(m_bitmap));
}

CString CConfirmDialog::Key() const {
  CString key;
  // Title 100 with message 200 gives "100:200", so the same message under another title is asked
  // separately.
  key.Format(u"%d:%d", static_cast<int>(m_titleId), static_cast<int>(m_messageId));
  return key;
}

INT_PTR CConfirmDialog::DoModal() {
  if (m_app.Profile().GetInt(kSection, std::u16string_view(Key()), 0) != 0) return IDYES;
  return CClientDialog::DoModal();
}

BOOL CConfirmDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SendDlgItemMessage(static_cast<int>(kPicture), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bitmap));
  SetWindowText(m_app.LoadText(m_titleId));
  SetDlgItemText(kQuestion, m_app.LoadText(m_messageId));
  // Makes No the default button, so Enter does not confirm by accident.
  SendMessage(DM_SETDEFID, IDNO, 0);
  return TRUE;
}

CMachineNameDialog::CMachineNameDialog(CClientApp& app, CWnd* parent) : CClientDialog(app, kTemplate, parent) {
  HandleNotification(EN_CHANGE, kName, [this] {
    // Copies the edit text into m_name first; the test below would otherwise see the previous
    // name.
    UpdateData(TRUE);
    GetDlgItem(IDOK)->EnableWindow(m_name.IsEmpty() ? FALSE : TRUE);
  });
  HandleCommand(kHelp, [this] { m_app.WinHelp(kHelpMachineNameDialog, HELP_CONTEXT); });
}

BOOL CMachineNameDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  SendMessage(DM_SETDEFID, IDOK, 0);
  return TRUE;
}

void CMachineNameDialog::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, kName, m_name); }

}  // namespace nx::dxclient
