#include "tests/end_to_end/nexhost_main_window.h"

#include "platform/ui/cmd_ui.h"
#include "platform/ui/menu.h"
#include "platform/ui/tree_ctrl.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/main_frame.h"

namespace nx::app::test {
namespace {

constexpr UINT kNoSuchItem = 0xFFFFFFFF;

ui::main_window::CAppMainFrame& MainWindow(CServerApp& app) {
  return dynamic_cast<ui::main_window::CAppMainFrame&>(*app.m_pMainWnd);
}

}  // namespace

std::u16string StatusPaneText(CServerApp& app, UINT indicator) {
  ui::main_window::NexhostStatusBar& bar = MainWindow(app).GetStatusBar();
  bar.RefreshStatusPanes();
  return std::u16string(bar.GetPaneText(bar.CommandToIndex(indicator)));
}

UINT MenuCommandState(CServerApp& app, UINT command) {
  ui::main_window::CAppMainFrame& frame = MainWindow(app);
  CMenu* bar = CMenu::FromHandle(::GetMenu(frame.m_hWnd));
  for (int i = 0; i < bar->GetMenuItemCount(); ++i) {
    CMenu* popup = bar->GetSubMenu(i);
    if (popup == nullptr || popup->GetMenuState(command, MF_BYCOMMAND) == kNoSuchItem) continue;
    ui::UpdateMenuCommandUI(*popup, frame, true);
    return popup->GetMenuState(command, MF_BYCOMMAND);
  }
  return kNoSuchItem;
}

std::vector<std::u16string> DeviceTreeRoots(CServerApp& app) {
  CTreeCtrl& tree = MainWindow(app).GetDeviceView()->GetTreeCtrl();
  std::vector<std::u16string> texts;
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
    texts.emplace_back(tree.GetItemText(item));
  }
  return texts;
}

}  // namespace nx::app::test
