// CWnd: the object of a window. It either created its window (Create, CreateEx, a dialog's
// creation) or took over an existing one (SubclassWindow, SubclassDlgItem); either way it
// sees the window's messages first and leaves what it does not handle to the window class's
// built-in behaviour (DefWindowProc, Default). Windows that no object handles are reached
// through FromHandle, which gives an object of the right control class (a CEdit for an
// edit), so dialog code can address every control by ID.
//
// Messages reach the object through WindowProc, which hands a message registered with
// HandleMessage to its handler, WM_COMMAND to OnCommand (and so to the handlers registered
// by control ID, cmd_target.h), WM_NOTIFY to OnNotify, WM_TIMER to OnTimer, WM_DESTROY to
// OnDestroy and WM_INITMENUPOPUP to OnInitMenuPopup; a subclass overrides WindowProc for the
// rest (a filtering edit catches WM_CHAR there).
#pragma once

#include <functional>
#include <map>

#include "platform/mfc/cstring.h"
#include "platform/ui/cmd_target.h"
#include "platform/ui/geometry.h"
#include "platform/ui/paint.h"
#include "platform/ui/scroll_bars.h"
#include "platform/ui/window_functions.h"
#include "platform/win/types.h"

class CDataExchange;
class CFont;
class CMenu;
struct TOOLINFOW;

namespace nx::ui {
struct WindowDispatch;
}

class CWnd : public CCmdTarget {
 public:
  using MessageHandler = std::function<LRESULT(WPARAM wParam, LPARAM lParam)>;

  CWnd() = default;
  // Leaves its window first, so that no handler of a half-destroyed object runs, then
  // destroys the window when it created it; a window it only took over lives on.
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return GetSafeHwnd(); }

  // The object of a window: its own handler object, else the class's stand-in object
  // (kept as long as the window lives). Null for a null or destroyed window.
  static CWnd* FromHandle(HWND window);

  virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, LPVOID param = nullptr);
  virtual BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  virtual BOOL DestroyWindow();

  // Takes over an existing window: its messages reach this object first from now on.
  // FALSE when the window does not exist or another object already handles it.
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  // Gives the window back to its class's behaviour and returns it.
  HWND UnsubclassWindow();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  void SetWindowText(LPCWSTR text);
  // The whole text, however long.
  void GetWindowText(CString& text) const;
  int GetWindowText(LPWSTR buffer, int maxCount) const;
  int GetWindowTextLength() const;

  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  // Minimised (WS_MINIMIZE) or maximised (WS_MAXIMIZE), as ShowWindow left it.
  BOOL IsIconic() const { return GetStyle() & WS_MINIMIZE ? TRUE : FALSE; }
  BOOL IsZoomed() const { return GetStyle() & WS_MAXIMIZE ? TRUE : FALSE; }
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // With `flags`, SetWindowPos is called with them after the change (SWP_FRAMECHANGED, ...).
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  // WM_SETREDRAW: whether changes are drawn at once; kept for the renderer.
  void SetRedraw(BOOL redraw = TRUE);
  // Painting (paint.h): the window is sent WM_PAINT once its thread has nothing else to do.
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
  BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE) { return ::GetUpdateRect(m_hWnd, rect, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }

  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  CWnd* GetParent() const;
  CWnd* GetDlgItem(int id) const;
  // The control of that ID when it is of type T (a CEdit, a CButton, ...), else null.
  template <typename T>
  T* GetDlgItemAs(int id) const {
    return dynamic_cast<T*>(GetDlgItem(id));
  }
  CWnd* GetWindow(UINT command) const;
  CWnd* GetNextWindow(UINT command = GW_HWNDNEXT) const { return GetWindow(command); }
  BOOL IsChild(const CWnd* window) const;

  CWnd* SetFocus();
  static CWnd* GetFocus();

  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
  // Scroll bars (scroll_bars.h).
  BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE) {
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    return TRUE;
  }
  BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL) const {
    if (info) info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
  }
  int SetScrollPos(int bar, int position, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, position, redraw); }
  int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
  void SetScrollRange(int bar, int minimum, int maximum, BOOL redraw = TRUE) {
    ::SetScrollRange(m_hWnd, bar, minimum, maximum, redraw);
  }
  void ScrollWindow(int dx, int dy, LPCRECT rect = nullptr, LPCRECT clip = nullptr) {
    ::ScrollWindow(m_hWnd, dx, dy, rect, clip);
  }

  // Centres the window on `alternate`, else on its owner (a child: its parent), else on the
  // screen.
  void CenterWindow(CWnd* alternate = nullptr);
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;

  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;

  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);
  // The window's system menu (with its Close entry, SC_CLOSE), made on first use.
  CMenu* GetSystemMenu(BOOL revert) const;

  // WM_TIMER reaches OnTimer every `elapseMs` (at least 10 ms) through this thread's queue.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void (*proc)(HWND, UINT, UINT_PTR, DWORD) = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // Dialog controls by ID.
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void SetDlgItemText(int id, LPCWSTR text);
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  // The checked radio button's ID among `firstId` to `lastId`, or 0.
  int GetCheckedRadioButton(int firstId, int lastId) const;

  // Exchanges the values of DoDataExchange with the controls: into them when `save` is
  // FALSE, out of them (with validation) when TRUE. FALSE when a value failed; the failed
  // control then has the focus.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = 0) const;

  // A message posted to this window or a window inside it, before it is dispatched: TRUE
  // takes it (keyboard navigation, accelerators), and it goes no further.
  virtual BOOL PreTranslateMessage(MSG* message);

  // Tips over parts of the window: with them on, each mouse move over the window asks
  // OnToolHitTest for the tool under the pointer, and the thread's tooltip (tool_tips.h)
  // shows that tool's tip until the pointer leaves it.
  void EnableToolTips(BOOL enable = TRUE) { m_toolTips = enable != FALSE; }
  // The ID of the tool at the point (client coordinates), with `info` filled in for the
  // tooltip (its window, ID, rectangle and text); -1 for no tool.
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const;

  // Any other window message, handled by this object before the class's behaviour; the
  // handler's answer is the message's result.
  void HandleMessage(UINT message, MessageHandler handler);

  // Update-UI over a popup menu before it shows: each item's update handler, routed
  // through OnCmdMsg, enables, checks or renames it; with auto-enable on, items that
  // have neither an update nor a command handler are greyed.
  void SetAutoMenuEnable(bool on) { m_autoMenuEnable = on; }

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The class's built-in behaviour.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The built-in behaviour for the message now being handled.
  LRESULT Default();

  // Commands and control notifications: handlers registered by ID (after the update-UI
  // check that keeps a disabled menu command from running). TRUE when handled.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // A WM_NOTIFY goes first to the object of the control that sent it (OnChildNotify), then
  // to the handlers registered here.
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification this control sent to its parent, offered back to the control's own
  // object first: TRUE when it is done with it and the parent's handlers are not to see it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void OnTimer(UINT_PTR id);
  virtual void OnDestroy();
  virtual void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  // After the window is gone (m_hWnd is null by then).
  virtual void PostNcDestroy() {}
  // Called once SubclassWindow has taken over a window (m_hWnd is set), so that a control
  // object can set up what it needs of a window it did not create.
  virtual void PreSubclassWindow() {}
  virtual void DoDataExchange(CDataExchange* dx);

 private:
  friend struct nx::ui::WindowDispatch;

  // Leaves the window without destroying it.
  void LeaveWindow();

  bool m_ownsWindow = false;  // created it, rather than taking it over
  bool m_autoMenuEnable = false;
  bool m_toolTips = false;
  std::map<UINT, MessageHandler> m_messageHandlers;
};
