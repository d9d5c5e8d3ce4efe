// The connector's configuration window: a frame with a menu, a toolbar and a splitter with
// the tree of connections on the left and the list of the selected connection's items on the
// right. It owns the command set, decides which commands are enabled, builds the context
// menus, keeps its placement in the server's profile and shows the About box. While it is
// open the server's main window is disabled.
#pragma once

#include <memory>

#include "platform/ui/frame/control_bars.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/frame/splitter_wnd.h"
#include "platform/ui/menu.h"
#include "plugins/oracle/oralink/config/window_notice.h"
#include "plugins/oracle/oralink/model.h"

class CCmdUI;

namespace nx::oralink::config {

class COracleConnectionView;
class COracleItemView;

class CMainWnd final : public CFrameWnd {
 public:
  static constexpr int kLeastTreeWidth = 10;
  static constexpr int kOffDesktopPosition = 10;
  // The toolbar's buttons follow the command states on this tick.
  static constexpr UINT_PTR kUpdateTimer = 1;
  static constexpr UINT kUpdateTimerMs = 250;

  // Makes the window over the server's main window `server` (may be null) and places it as
  // the profile says; IsWindow(m_hWnd) tells whether that succeeded.
  explicit CMainWnd(HWND server);
  ~CMainWnd() override;

  // Shows the window and disables the server's window.
  void Open();

  COracleConnectionView* GetConnectionView() const { return m_tree.get(); }
  COracleItemView* GetItemView() const { return m_list.get(); }
  CSplitterWnd& GetSplitter() { return m_splitter; }
  CToolBar& GetToolBar() { return m_toolBar; }
  // The text of a menu item of the window's menu, by command.
  CString MenuText(UINT command) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

 private:
  bool CreateClient();
  void RestorePlacement();
  void SavePlacement();
  void HandleCommands();
  void OnUpdateCommand(CCmdUI* ui);
  void OnClose();
  void OnProperties();
  void OnNewItem(Kind kind);
  void OnAbout();
  bool OnContextMenu(HWND from, POINT point);
  void OnSysCommand(WPARAM command);

  HWND m_server;
  CSplitterWnd m_splitter;
  CToolBar m_toolBar;
  std::unique_ptr<COracleConnectionView> m_tree;
  std::unique_ptr<COracleItemView> m_list;
  CMenu m_contextMenu;
  // 2 while not minimized, 0 while minimized.
  int m_minimizedState = 2;
  HACCEL m_accelerators = nullptr;
  HICON m_icon = nullptr;  // the window's large icon
};

// Opens the window over the server's window, or brings the open one to the front.
void OpenConfigurationWindow(HWND server);
// The open window, or null.
CMainWnd* ConfigurationWindow();

}  // namespace nx::oralink::config
