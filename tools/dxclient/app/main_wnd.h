// CMainWnd: the client's one top-level window. Four panes in nested splitters (the DX server
// tree and the property view above, the source and target browsers below), a tool bar and a
// status bar. It restores and saves its placement, pane sizes and bars in the profile's
// "Main Window" section, switches between the configuration and the monitor view, relays
// the program's notifications to the four panes, and offers commands the active pane does not
// handle to the other panes.
#pragma once

#include <array>
#include <memory>

#include "platform/mfc/cstring.h"
#include "platform/ui/frame/control_bars.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/frame/splitter_wnd.h"
#include "platform/ui/frame/view.h"
#include "tools/dxclient/app/client_pane.h"

namespace nx::dxclient {

class CClientApp;

class CMainWnd : public CFrameWnd {
 public:
  static constexpr const WCHAR* kSection = u"Main Window";
  static constexpr int kLeastPane = 10;
  enum ViewMode { kConfigurationView = 0, kMonitorView = 1 };
  enum Pane { kDxServerPane = 0, kPropertyPane = 1, kSourcePane = 2, kTargetPane = 3 };

  // Makes the window, its bars and panes and restores the placement; the window is missing
  // (m_hWnd null) when any part of it could not be made.
  CMainWnd(CClientApp& app, const CString& className, const CString& title);
  ~CMainWnd() override;

  int GetViewMode() const { return m_viewMode; }
  bool IsBusy() const { return m_busy; }
  CClientPane* GetPane(Pane pane) const { return m_panes[pane].get(); }
  CSplitterWnd& OuterSplitter() { return m_outer; }
  CSplitterWnd& TopSplitter() { return m_top; }
  CSplitterWnd& BottomSplitter() { return m_bottom; }
  CToolBar& ToolBar() { return m_toolBar; }
  CStatusBar& StatusBar() { return m_statusBar; }
  const CString& GetClassName() const { return m_className; }

  void ShowMonitorView();
  void ShowConfigurationView();

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  bool CreateClient();
  void RestorePlacement();
  void SavePlacement();
  void Relay(WPARAM code, LPARAM argument);
  void SetCaption(UINT viewText);
  // The top row fills the outer splitter and the bottom splitter is hidden.
  void FillWithTopRow();
  void ActivateNextPane(CWnd* sender);
  // The pane whose view `view` is; null for none.
  CClientPane* PaneOf(const CWnd* view) const;
  bool IsPane(const CWnd* view, Pane pane) const;
  void HandleCommands();
  int ReadSetting(const WCHAR* entry, int defaultValue) const;
  void WriteSetting(const WCHAR* entry, int value) const;

  CClientApp& m_app;
  CString m_className;
  CString m_title;
  CSplitterWnd m_outer;
  CSplitterWnd m_top;
  CSplitterWnd m_bottom;
  CToolBar m_toolBar;
  CStatusBar m_statusBar;
  std::array<std::unique_ptr<CClientPane>, 4> m_panes;
  bool m_busy = true;
  int m_viewMode = kConfigurationView;
};

}  // namespace nx::dxclient
