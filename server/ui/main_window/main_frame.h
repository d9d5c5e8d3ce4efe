// CAppMainFrame: the server's one top-level window. A menu bar, a tool bar, a status bar and
// three panes: the project tree at the top left, the tag view at the top right and the
// event log across the bottom. It routes the project's object messages to the view that
// shows each type (and every object to the project's open undo record), keeps its placement
// in the profile section "Main Window", and runs the closing rules that keep a server with
// connected clients alive: a close asked for while clients are connected only hides the
// window, and the hosts' clients-released message finishes a deferred close.
//
// User-interface thread only; other threads reach it through its window messages
// (main_window_ids.h).
#pragma once

#include <memory>

#include "platform/mfc/cstring.h"
#include "platform/ui/frame/control_bars.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/frame/splitter_wnd.h"
#include "platform/ui/menu.h"
#include "server/ui/main_window/status_bar.h"

class CCmdUI;
class CProject;
class CTableObj;
class CView;

namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::ui::main_window {

class CDeviceView;
class CTabView;
class CTagView;
class MainFrameHost;
class NexhostTrayIcon;
struct CommandContext;

// The file name a CSV transfer proposes for an object: its name when it holds only letters,
// digits and '_', else none.
CString ProposedCsvFileName(const CString& objectName);

class CAppMainFrame : public CFrameWnd {
 public:
  // Makes the window with its bars and panes, restores its placement and shows it as the
  // edition and the start mode say. IsWindow(m_hWnd) tells whether that succeeded.
  CAppMainFrame(CProject& project, nx::project::editing::CProjectEditor& editor, MainFrameHost& host);
  ~CAppMainFrame() override;

  // The application's name and the project's path (or "untitled"), with " *" while modified.
  void UpdateTitle();
  // Shows busy or idle in the status bar's first pane; while busy the window does not close.
  void SetBusy(bool busy);
  bool IsBusy() const { return m_busy; }
  // Minimises and disables the window (true), or enables it again (false).
  void MinimizeAndDisable(bool minimize);
  // The application asks the window to end the program (service stop, tray menu).
  void RequestClose();

  void OnProjectOpened();
  void OnProjectClosing();
  void OnProjectSaved();

  // The configuration object selected in the active pane: the tree's selected object, the
  // tag view's first selected tag; null for none and in the event pane.
  CTableObj* GetSelectedObject() const;

  // The panes. The tree view is the device tree, which the tab view holds.
  CView* GetTreeView() const;
  CDeviceView* GetDeviceView() const;
  CTabView* GetTabView() const { return m_tabView.get(); }
  CView* GetTagView() const;
  CTagView* GetTagListView() const { return m_tagView.get(); }
  CView* GetEventPane() const { return m_eventView.get(); }
  CSplitterWnd& GetOuterSplitter() { return m_outer; }
  CSplitterWnd& GetInnerSplitter() { return m_inner; }
  CToolBar& GetToolBar() { return m_toolBar; }
  NexhostStatusBar& GetStatusBar() { return m_statusBar; }
  // The notification-area icon; null when its window could not be made.
  NexhostTrayIcon* GetTrayIcon() const { return m_trayIcon.get(); }

  // The show state the placement keeps: kStateMinimized, kStateNormal or kStateMaximized.
  int GetShowState() const { return m_showState; }
  bool IsPlacementFrozen() const { return m_placementFrozen; }
  bool IsCloseDeferred() const { return m_closeDeferred; }
  void SetPrintPreview(bool on) { m_printPreview = on; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  bool CreateClient();
  // main_frame_placement.cpp
  void RestorePlacement();
  void SavePlacement();
  // Saves the placement once: from now on moves and sizes are no longer written.
  void FreezePlacement();
  void ShowState(int state);
  // main_frame_closing.cpp
  void OnClose();
  bool OnQueryEndSession();
  void OnClientsReleased(WPARAM wParam);
  void OnMinimize();
  bool ClientsConnected();
  bool HasRight(DWORD right);
  // main_frame_commands.cpp
  void HandleCommands();
  CommandContext CurrentCommandContext();
  void OnUpdateCommand(CCmdUI* ui);
  void ToggleBar(CWnd& bar);
  void ToggleDiagnostics();
  // main_frame_csv.cpp: the export (true) or import of the selected device's or group's tags.
  void TransferCsv(bool exporting);
  // main_frame_routing.cpp
  LRESULT RouteObjectMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void SelectObject(CTableObj* object);
  void ActivateNextPane(LPARAM sender);
  LRESULT AddGeneratedTags(LPARAM container);
  void SetBulkUpdate(bool on);
  // The active pane's context menu at a screen point; false when there is none to show.
  bool OnContextMenu(HWND window, POINT point);
  CWnd* ViewOfType(short type) const;

  CProject& m_project;
  nx::project::editing::CProjectEditor& m_editor;
  MainFrameHost& m_host;
  CToolBar m_toolBar;
  NexhostStatusBar m_statusBar{m_host};
  CMenu m_contextMenu;
  HACCEL m_accelerators = nullptr;
  CSplitterWnd m_outer;
  CSplitterWnd m_inner;
  std::unique_ptr<CTagView> m_tagView;
  std::unique_ptr<CTabView> m_tabView;
  std::unique_ptr<CView> m_eventView;
  std::unique_ptr<NexhostTrayIcon> m_trayIcon;
  bool m_placementFrozen = true;
  bool m_lastModified = true;
  bool m_printPreview = false;
  bool m_closeDeferred = false;
  bool m_closeRequested = false;
  bool m_closing = false;
  bool m_busy = false;
  int m_showState = 0;
};

}  // namespace nx::ui::main_window
