// The data logger's configuration window: the tree of log groups at the top left, the pages
// of the selected group at the top right and the event log across the bottom. It owns the
// commands of the whole session (Apply, Exit, the prompt reset, the event log's Autoscroll
// and Reset, help, About), enables them on every timer tick, offers commands nobody else
// takes to the tree and then to the pages (so that Add Log Group works from a page), keeps
// " [session is modified]" in its title while the session is modified, and keeps its size,
// pane sizes and tool bar in the host's profile section "Data Logger Main Window".
//
// While it is open the host's main window is disabled; closing enables it again.
#pragma once

#include <memory>

#include "platform/ui/frame/control_bars.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/frame/splitter_wnd.h"
#include "platform/ui/menu.h"

class CCmdUI;

namespace nx::tablogger {

class CEventView;
class CLogGroupObj;
class CLogGroupView;
class CTabView;
class CTabloggerApplet;

// The splitter of the upper row: the tree beside the pages.
class CMainView final : public CSplitterWnd {};

class CMainWnd final : public CFrameWnd {
 public:
  static constexpr const char16_t* kSection = u"Data Logger Main Window";
  static constexpr UINT_PTR kTitleTimer = 1;
  static constexpr UINT kTitleTimerMs = 250;
  static constexpr UINT kApplyCommand = 1036;
  static constexpr UINT kExitCommand = 1037;
  static constexpr UINT kHelpContentsCommand = 1038;
  static constexpr UINT kHelpSearchCommand = 1039;
  static constexpr UINT kAboutCommand = 1040;
  static constexpr UINT kAddLogGroupCommand = 1042;
  static constexpr UINT kRemoveLogGroupCommand = 1043;
  static constexpr UINT kResetPromptsCommand = 1047;
  static constexpr UINT kCopyLogGroupCommand = 1051;
  static constexpr UINT kEnableLogGroupCommand = 1059;
  static constexpr UINT kToolBarCommand = 59392;
  // Posted by the event view and the pages when Tab leaves them: the focus goes to the tree.
  static constexpr UINT kFocusTreeMessage = 0x7400;
  // Sent by the configuration object when the session stops: the window closes on its own
  // thread without asking, as Exit does after the question; answers 1.
  static constexpr UINT kStopMessage = 0x7401;

  // Makes the window with its menu, tool bar and panes, owned by `host` (may be null), and
  // places it as the profile says. IsWindow(m_hWnd) tells whether that succeeded.
  CMainWnd(CTabloggerApplet& applet, HWND host);
  ~CMainWnd() override;

  // Shows the window (starting the title timer) and disables the host window.
  void Open();

  // The page on display takes over its data; false when it refuses.
  bool ValidateActivePage();
  // Shows the group's pages (none for null); with `validate`, refused when the page on
  // display rejects its input.
  bool ShowLogGroupPages(CLogGroupObj* group, bool validate);

  CLogGroupView* GetLogGroupView() const { return m_logGroupView.get(); }
  CTabView* GetTabView() const { return m_tabView.get(); }
  CEventView* GetEventView() const { return m_eventView.get(); }
  CSplitterWnd& GetOuterSplitter() { return m_outer; }
  CMainView& GetInnerSplitter() { return m_inner; }
  CToolBar& GetToolBar() { return m_toolBar; }
  CTabloggerApplet& Applet() { return m_applet; }
  // The text of a menu item of the window's menu, by command.
  CString MenuText(UINT command) const;

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

 private:
  bool CreateClient();
  void RestorePlacement();
  void SavePlacement();
  void HandleCommands();
  void OnUpdateCommand(CCmdUI* ui);
  void OnApply();
  void OnClose();
  // Lets go of the session, keeps the placement, enables the host window again and destroys
  // the window.
  void CloseNow();
  void OnResetPrompts();
  void UpdateTitle();
  // The event view's context menu at a screen point; false when it has no entries.
  bool OnContextMenu(POINT point);

  CTabloggerApplet& m_applet;
  CToolBar m_toolBar;
  CMenu m_contextMenu;
  CSplitterWnd m_outer;
  CMainView m_inner;
  std::unique_ptr<CLogGroupView> m_logGroupView;
  std::unique_ptr<CTabView> m_tabView;
  std::unique_ptr<CEventView> m_eventView;
  UINT_PTR m_titleTimer = 0;
  HWND m_host = nullptr;
  bool m_minimized = false;
};

}  // namespace nx::tablogger
