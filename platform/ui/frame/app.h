// CWinApp: the application object, one per process (the latest constructed is current until
// it is destroyed). Its main window (m_pMainWnd) owns dialogs made without a parent, and a
// command that no window, view or document handles reaches the application last. Between
// messages the application idles: OnIdle runs the idle work of the main window and of the
// thread's other top-level frames (the update handlers of their tool and status bars,
// frame_wnd.h) until it asks for no more.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/cmd_target.h"
#include "platform/ui/geometry.h"

class CWnd;

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(LPCWSTR appName = nullptr);
  ~CWinApp() override;

  CWnd* m_pMainWnd = nullptr;
  CString m_pszAppName;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }

  // Idle work; `count` is 0 at the start of each idle time and grows while the queue stays
  // empty. TRUE asks for another call. By default the bars of the main window, then of the
  // thread's other top-level frames, are updated at count 0.
  virtual BOOL OnIdle(LONG count);

  // Serves the thread's queue until WM_QUIT, idling whenever it is empty; returns
  // ExitInstance's answer.
  virtual int Run();
};

CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();

namespace nx::ui {

// Where a window opens that leaves the menus of the application's main window within reach:
// the screen below the main window's menu bar while that window is shown with a menu, else
// the whole screen.
CRect ScreenBelowMainMenuBar();

}  // namespace nx::ui
