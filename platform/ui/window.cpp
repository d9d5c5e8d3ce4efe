#include "platform/ui/window.h"

#include <vector>

#include "platform/ui/cmd_ui.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/gdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/timers.h"
#include "platform/ui/tool_tips.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_dispatch.h"

namespace nx::ui {
namespace {

// The messages being handled by window objects on this thread, innermost last; Default()
// finds its message here, so nothing of the object is touched after its handler returns
// (the object may have deleted itself).
struct Frame {
  const CWnd* object;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<Frame>& Frames() {
  thread_local std::vector<Frame> frames;
  return frames;
}

}  // namespace

LRESULT WindowDispatch::ToObject(CWnd& object, UINT message, WPARAM wParam, LPARAM lParam) {
  Frames().push_back({&object, message, wParam, lParam});
  struct Pop {
    ~Pop() { Frames().pop_back(); }
  } pop;
  return object.WindowProc(message, wParam, lParam);
}

void WindowDispatch::Attach(CWnd& object, WindowRecord& window) {
  object.m_hWnd = window.handle;
  window.handler = &object;
}

void WindowDispatch::Detach(CWnd& object) {
  object.m_hWnd = nullptr;
  object.m_ownsWindow = false;
}

void WindowDispatch::AfterDestroy(CWnd& object) { object.PostNcDestroy(); }

}  // namespace nx::ui

CWnd::~CWnd() {
  if (!m_hWnd) return;
  const HWND window = m_hWnd;
  const bool owns = m_ownsWindow;
  LeaveWindow();
  if (owns) ::DestroyWindow(window);
}

void CWnd::LeaveWindow() {
  if (auto record = nx::ui::FindWindowRecord(m_hWnd); record && record->handler == this) record->handler = nullptr;
  m_hWnd = nullptr;
  m_ownsWindow = false;
}

CWnd* CWnd::FromHandle(HWND window) {
  std::shared_ptr<nx::ui::WindowRecord> record = nx::ui::FindWindowRecord(window);
  if (!record) return nullptr;
  if (CWnd* handler = record->handler) return handler;
  std::lock_guard lock(record->wrapperMutex);
  if (!record->wrapper) {
    record->wrapper = record->behaviour->MakeWrapper();
    record->wrapper->m_hWnd = window;
  }
  return record->wrapper.get();
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  if (m_hWnd) return FALSE;
  nx::ui::WindowCreation creation;
  creation.exStyle = exStyle;
  creation.className = className ? className : u"";
  creation.text = text;
  creation.style = style;
  creation.rect = rect;
  creation.parent = parent ? parent->GetSafeHwnd() : nullptr;
  creation.id = id;
  creation.param = param;
  if (!nx::ui::CreateWindowObject(creation, this)) return FALSE;
  m_ownsWindow = true;
  return TRUE;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, className, text, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::SubclassWindow(HWND window) {
  std::shared_ptr<nx::ui::WindowRecord> record = nx::ui::FindWindowRecord(window);
  if (m_hWnd || !record || record->handler) return FALSE;
  nx::ui::WindowDispatch::Attach(*this, *record);
  m_ownsWindow = false;
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND control = parent ? ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id)) : nullptr;
  return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  const HWND window = m_hWnd;
  LeaveWindow();
  return window;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }

void CWnd::GetWindowText(CString& text) const {
  // WM_GETTEXT is asked with a growing buffer rather than trusting WM_GETTEXTLENGTH: a
  // control may answer the two differently (a numeric edit shows one base and tells another).
  std::vector<WCHAR> buffer(static_cast<std::size_t>(GetWindowTextLength()) + 64);
  for (;;) {
    const int copied = GetWindowText(buffer.data(), static_cast<int>(buffer.size()));
    if (static_cast<std::size_t>(copied) + 1 < buffer.size()) break;
    buffer.resize(buffer.size() * 2);
  }
  text = buffer.data();
}

int CWnd::GetWindowText(LPWSTR buffer, int maxCount) const { return ::GetWindowTextW(m_hWnd, buffer, maxCount); }

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD before = GetStyle();
  const DWORD after = (before & ~remove) | add;
  if (after == before) return FALSE;
  ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(after));
  if (flags)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, static_cast<WPARAM>(redraw)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongW(m_hWnd, GWL_ID, id)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
CWnd* CWnd::GetWindow(UINT command) const { return FromHandle(::GetWindow(m_hWnd, command)); }
BOOL CWnd::IsChild(const CWnd* window) const { return window ? ::IsChild(m_hWnd, window->m_hWnd) : FALSE; }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, width, height, flags);
}

void CWnd::CenterWindow(CWnd* alternate) {
  const HWND around = alternate ? alternate->GetSafeHwnd() : ::GetParent(m_hWnd);
  const bool child = (GetStyle() & WS_CHILD) != 0;
  CRect area;
  if (around) {
    ::GetWindowRect(around, &area);
  } else {
    area = nx::ui::ScreenArea();
  }
  CRect own;
  GetWindowRect(&own);
  CPoint place(area.CenterPoint().x - own.Width() / 2, area.CenterPoint().y - own.Height() / 2);
  if (child) ::ScreenToClient(::GetParent(m_hWnd), &place);
  SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ClientToScreen(LPRECT rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect->right));
}

void CWnd::ScreenToClient(LPRECT rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->right));
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? static_cast<HFONT>(*font) : nullptr), redraw);
}

CFont* CWnd::GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void (*proc)(HWND, UINT, UINT_PTR, DWORD)) {
  return ::SetTimer(m_hWnd, id, elapseMs, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
}

void CWnd::SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }

int CWnd::GetDlgItemText(int id, CString& text) const {
  text.Empty();
  if (CWnd* control = GetDlgItem(id)) control->GetWindowText(text);
  return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
  for (int id = firstId; id <= lastId; ++id) {
    if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
  }
  return 0;
}

int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) const {
  return ::MessageBoxW(m_hWnd, text, caption, type);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::HandleMessage(UINT message, MessageHandler handler) { m_messageHandlers[message] = std::move(handler); }

INT_PTR CWnd::OnToolHitTest(CPoint, TOOLINFOW*) const { return -1; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE && m_toolTips) nx::ui::RelayToolTip(*this, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  if (auto found = m_messageHandlers.find(message); found != m_messageHandlers.end()) {
    MessageHandler handler = found->second;  // a copy: the handler may register others
    return handler(wParam, lParam);
  }
  switch (message) {
    case WM_COMMAND:
      if (OnCommand(wParam, lParam)) return 0;
      break;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (OnNotify(wParam, lParam, &result)) return result;
      break;
    }
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(static_cast<DWORD>(lParam)),
                      HIWORD(static_cast<DWORD>(lParam)));
      return 0;
    default:
      break;
  }
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return nx::ui::CallClassProcedure(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const auto& frames = nx::ui::Frames();
  for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
    if (frame->object == this) return DefWindowProc(frame->message, frame->wParam, frame->lParam);
  }
  return 0;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam != 0 && nx::ui::NotificationsLockedOut(m_hWnd)) return TRUE;
  const UINT id = LOWORD(static_cast<DWORD>(wParam));
  if (lParam == 0) {
    // A menu item or an accelerator: a command that its update-UI handler disables does
    // not run.
    if (!nx::ui::IsCommandEnabled(*this, id)) return TRUE;
    return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
  }
  return OnCmdMsg(id, HIWORD(static_cast<DWORD>(wParam)), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  if (header->hwndFrom != m_hWnd) {
    std::shared_ptr<nx::ui::WindowRecord> sender = nx::ui::FindWindowRecord(header->hwndFrom);
    CWnd* senderObject = sender ? sender->handler.load() : nullptr;
    if (senderObject && senderObject->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
  }
  return RouteNotify(header, result) ? TRUE : FALSE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

void CWnd::OnTimer(UINT_PTR) { Default(); }

void CWnd::OnDestroy() { Default(); }

void CWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  if (popup && !sysMenu) nx::ui::UpdateMenuCommandUI(*popup, *this, m_autoMenuEnable);
}

void CWnd::DoDataExchange(CDataExchange*) {}
