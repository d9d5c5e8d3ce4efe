#include "platform/ui/dialog.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/gdi.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/window_class.h"

namespace {

constexpr const WCHAR* kDialogClass = u"#32770";

// Command IDs of menus, tool bars and accelerators; controls have lower IDs.
constexpr UINT kFirstCommandId = 0x8000;
constexpr UINT kFirstSystemCommandId = 0xF000;

// The first control that takes the focus when the dialog opens.
HWND FirstTabStop(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const DWORD style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
    if ((style & WS_TABSTOP) && IsWindowEnabled(child) && IsWindowVisible(child)) return child;
  }
  return nullptr;
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_pParentWnd(parent), m_templateId(templateId), m_module(AfxGetResourceHandle()) {
  HandleCommand(IDOK, [this] { OnOK(); });
  HandleCommand(IDCANCEL, [this] { OnCancel(); });
}

INT_PTR CDialog::DoModal() {
  m_result.reset();
  const HWND owner = nx::ui::SafeOwner(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
  nx::ui::ModalSession session(*this, owner);
  if (!CreateFromTemplate(CWnd::FromHandle(owner), false)) return -1;
  nx::ui::RunModal(*this, [this] { return m_result.has_value(); });
  return m_result.value_or(IDCANCEL);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_templateId = templateId;
  m_pParentWnd = parent;
  m_result.reset();
  return CreateFromTemplate(parent, false);
}

BOOL CDialog::CreateFromTemplate(CWnd* parent, bool child) {
  const nx::ui::DialogTemplate* form = nx::ui::FindDialogTemplate(m_module, m_templateId);
  if (!form || m_hWnd) return FALSE;
  const DWORD style = child ? WS_CHILD : WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  const CRect rect(CPoint(0, 0), form->size);
  if (!CreateEx(0, kDialogClass, form->caption, style, rect, parent, 0)) return FALSE;
  if (!child) CenterWindow();

  nx::ui::CreateTemplateControls(m_hWnd, *form);
  if (SendMessage(WM_INITDIALOG) && m_hWnd) {
    if (HWND first = FirstTabStop(m_hWnd)) ::SetFocus(first);
  }
  return m_hWnd ? TRUE : FALSE;
}

void CDialog::EndDialog(int result) {
  m_result = result;
  ShowWindow(SW_HIDE);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (!control) return;
  control->SetFocus();
  if (control->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL) control->SendMessage(EM_SETSEL, 0, -1);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  if (CWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
  // Only commands go on: a control's notification (a button's click included, whose ID is
  // below the commands' range) and a system command stay with the dialog.
  if ((code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) || id < kFirstCommandId || id >= kFirstSystemCommandId) {
    return FALSE;
  }
  CWnd* owner = GetParent();
  if (owner && owner != this && owner->OnCmdMsg(id, code, extra, info)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, code, extra, info) ? TRUE : FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* message) {
  if (GetStyle() & WS_CHILD) return FALSE;
  return IsDialogMessageW(m_hWnd, message);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}
