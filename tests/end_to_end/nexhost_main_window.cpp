/*
 * Reads the live main window through the application object, without drawing or input. The menu
 * queries share one lookup that refreshes the popup first, while the status bar and tree helpers
 * go straight to their controls.
 */
#include "tests/end_to_end/nexhost_main_window.h"

#include "platform/ui/cmd_ui.h"
#include "platform/ui/menu.h"
#include "platform/ui/tree_ctrl.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/main_frame.h"

namespace nx::app::test {
namespace {

// GetMenuState returns this value, (UINT)-1, for a command that the menu lacks.
constexpr UINT kNoSuchItem = 0xFFFFFFFF;

ui::main_window::CAppMainFrame& MainWindow(CServerApp& app) {
  // The main window must already exist; one of another type makes the reference cast throw
  // std::bad_cast.
  return dynamic_cast<ui::main_window::CAppMainFrame&>(*app.m_pMainWnd);
}

// The popup of the menu bar that holds the command, updated as before it opens; null when
// none holds it.
CMenu* UpdatedPopupOf(CServerApp& app, UINT command) {
  ui::main_window::CAppMainFrame& frame = MainWindow(app);
  CMenu* bar = CMenu::FromHandle(::GetMenu(frame.m_hWnd));
  for (int i = 0; i < bar->GetMenuItemCount(); ++i) {
    CMenu* popup = bar->GetSubMenu(i);
    // A bar item without a popup gives null and is passed over.
    if (popup == nullptr || popup->GetMenuState(command, MF_BYCOMMAND) == kNoSuchItem) continue;
    ui::UpdateMenuCommandUI(*popup, frame, true);
    return popup;
  }
  return nullptr;
}

}  // namespace

std::u16string StatusPaneText(CServerApp& app, UINT indicator) {
  ui::main_window::NexhostStatusBar& bar = MainWindow(app).GetStatusBar();
  // Without this the pane could still hold the text of the last timer tick.
  bar.RefreshStatusPanes();
  return std::u16string(bar.GetPaneText(bar.CommandToIndex(indicator)));
}

UINT MenuCommandState(CServerApp& app, UINT command) {
  CMenu* popup = UpdatedPopupOf(app, command);
  // Callers must compare with kNoSuchItem before testing flags: all its bits are set, so
  // 0xFFFFFFFF & MF_GRAYED is nonzero, as for a grey item.
  return popup != nullptr ? popup->GetMenuState(command, MF_BYCOMMAND) : kNoSuchItem;
}

std::u16string MenuCommandTip(CServerApp& app, UINT command) {
  if (CMenu* popup = UpdatedPopupOf(app, command)) {
    for (const ui::ShownMenuItem& item : ui::MenuItems(*popup)) {
      if (item.id == command) return item.tip;
    }
  }
  return {};
}

std::vector<std::u16string> DeviceTreeRoots(CServerApp& app) {
  CTreeCtrl& tree = MainWindow(app).GetDeviceView()->GetTreeCtrl();
  std::vector<std::u16string> texts;
  // Walks siblings only, so children are left out; an empty tree gives an empty vector.
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
    texts.emplace_back(tree.GetItemText(item));
  }
  return texts;
}

void SelectInDeviceTree(CServerApp& app, CTableObj* object) { MainWindow(app).GetDeviceView()->SelectObject(object); }

}  // namespace nx::app::test
