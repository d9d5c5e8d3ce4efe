// CFrameWnd: the main window of the configuration program: a top-level window with a menu,
// its bars and views. Commands (menu items, accelerators, buttons of its bars) go first to
// the active view (and from there to the view's document), then to the frame's own
// handlers, then to the application (app.h). On idle the frame sends WM_IDLEUPDATECMDUI to
// every window inside it, so that tool and status bars run their update handlers, and
// updates its menu bar's popups. Every top-level frame of the idling thread gets that idle
// work, not only the application's main window: a library's frame opened inside another
// program's process (on that program's thread) keeps its bars up to date too.
#pragma once

#include "platform/ui/keyboard.h"
#include "platform/ui/window.h"

class CDocument;
class CView;

// Sent to the windows inside a frame when the application idles; WPARAM: whether items
// without a handler are disabled.
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

inline constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | 0x00040000 | 0x00030000;

class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // A top-level frame with the title, style and place, owned by `parent` (may be null),
  // with `menu` (may be null) as its menu.
  using CWnd::Create;
  BOOL Create(LPCWSTR title, DWORD style, const RECT& rect, CWnd* parent = nullptr, HMENU menu = nullptr);

  CView* GetActiveView() const { return m_activeView; }
  void SetActiveView(CView* view);
  CDocument* GetActiveDocument() const;

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
  // Key presses inside the frame that match its accelerators become their commands.
  BOOL PreTranslateMessage(MSG* message) override;
  // The frame's accelerators (not owned; null: none).
  void SetAccelerators(HACCEL table) { m_hAccelTable = table; }

  HACCEL m_hAccelTable = nullptr;

  // Runs the update handlers of everything inside the frame (WM_IDLEUPDATECMDUI).
  virtual void OnIdleUpdateCmdUI();
  // The idle work of every top-level frame of the calling thread that has a window: `first`
  // (the main window, may be null or not a frame) before the others, the others, when they
  // are visible, in the order they were made.
  static void IdleUpdateThreadFrames(CWnd* first);

  // Places the tool bar (AFX_IDW_TOOLBAR) along the top, the status bar
  // (AFX_IDW_STATUS_BAR) along the bottom and the view or splitter (AFX_IDW_PANE_FIRST) in
  // the room between them; done whenever the frame's size changes.
  virtual void RecalcLayout();

 protected:
  void OnDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CView* m_activeView = nullptr;
};
