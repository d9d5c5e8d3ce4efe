// The client's window opened inside another program's process (the server's), whose
// application object and main window are that program's own.
#include <gtest/gtest.h>

#include "platform/ui/frame/app.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/menu.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/app/tests/client_fixture.h"

namespace nx::dxclient {
namespace {

using HostedFrameTest = testing::ClientTest;

// The host program's idle work reaches the client's window too: its tool bar and menu bar
// follow the client's command states.
TEST_F(HostedFrameTest, TheClientsBarsFollowItsCommandsWhenTheHostProgramIdles) {
  ASSERT_TRUE(Start());
  CWinApp host;
  CFrameWnd hostWindow;
  ASSERT_TRUE(hostWindow.Create(u"Server", WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 240)));
  host.m_pMainWnd = &hostWindow;
  CMainWnd& client = *app_->GetMainWnd();
  HMENU menu = ::GetMenu(client.m_hWnd);
  ASSERT_NE(menu, nullptr);
  for (const bool monitor : {false, true}) {
    if (monitor) client.ShowMonitorView();
    host.OnIdle(0);
    EXPECT_EQ(client.ToolBar().IsButtonChecked(kCmdMonitorView) != FALSE, monitor);
    EXPECT_EQ(client.ToolBar().IsButtonChecked(kCmdConfigurationView) != FALSE, !monitor);
    EXPECT_EQ((GetMenuState(menu, kCmdMonitorView, MF_BYCOMMAND) & MF_CHECKED) != 0, monitor);
  }
  host.m_pMainWnd = nullptr;
}

}  // namespace
}  // namespace nx::dxclient
