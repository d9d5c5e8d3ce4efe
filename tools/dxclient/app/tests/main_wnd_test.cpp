// The main window's placement, pane sizes and view mode as the profile keeps them, and the
// switch between the configuration and the monitor view.
#include "tools/dxclient/app/main_wnd.h"

#include <gtest/gtest.h>

#include "platform/ui/frame/bar_messages.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/tests/client_fixture.h"

namespace nx::dxclient {
namespace {

// Changes the window or the stored settings, ends the client and starts it again to see what the
// next window makes of them. Setting() and SetSetting() work on the same profile section as the
// window, so a test can read what was saved or plant a value. Close() ends the window as a user
// does and lets it save; a planted value is instead followed by Stop() and Start(), so that the
// new window reads it.
class MainWndTest : public testing::ClientTest {
 protected:
  // The default of -100 is none of the values expected below, so a missing entry cannot pass for a
  // saved one.
  int Setting(const WCHAR* entry, int defaultValue = -100) const {
    return app_->Profile().GetInt(CMainWnd::kSection, entry, defaultValue);
  }
  void SetSetting(const WCHAR* entry, int value) const { app_->Profile().WriteInt(CMainWnd::kSection, entry, value); }
  CMainWnd& Window() const { return *app_->GetMainWnd(); }
  void Close() const { Window().SendMessage(WM_CLOSE, 0, 0); }
  int TopRow() {
    int current = 0;
    int least = 0;
    Window().OuterSplitter().GetRowInfo(0, current, least);
    return current;
  }
};

TEST_F(MainWndTest, ClosingMinimisedKeepsThePositionAndStartsMinimised) {
  ASSERT_TRUE(Start());
  Window().MoveWindow(40, 50, 800, 600);
  Close();
  EXPECT_EQ(Setting(u"x"), 40);
  EXPECT_EQ(Setting(u"State"), 0);
  ASSERT_TRUE(Restart());
  // This placement must never reach the profile: closing while minimised saves only the state, so
  // the values of the first close remain.
  Window().MoveWindow(70, 80, 700, 500);
  Window().ShowWindow(SW_SHOWMINIMIZED);
  Close();
  EXPECT_EQ(Setting(u"State"), -1);
  EXPECT_EQ(Setting(u"x"), 40);
  EXPECT_EQ(Setting(u"y"), 50);
  EXPECT_EQ(Setting(u"cx"), 800);
  EXPECT_EQ(Setting(u"cy"), 600);
  ASSERT_TRUE(Restart());
  EXPECT_TRUE(Window().IsIconic());
  CRect window;
  Window().GetWindowRect(&window);
  // The rectangle holds edges, not sizes: 40 + 800 gives 840 and 50 + 600 gives 650.
  EXPECT_EQ(window, CRect(40, 50, 840, 650));
}

TEST_F(MainWndTest, TheMonitorViewKeepsTheRowOfTheConfigurationView) {
  ASSERT_TRUE(Start());
  Window().MoveWindow(10, 10, 800, 600);
  Window().OuterSplitter().SetRowInfo(0, 222, CMainWnd::kLeastPane);
  Window().OuterSplitter().RecalcLayout();
  // The height is read back after the layout, so the later checks use what the splitter really
  // gave the row and not the 222 asked for.
  const int configured = TopRow();
  Window().SendMessage(WM_COMMAND, kCmdMonitorView, 0);
  EXPECT_EQ(Window().GetViewMode(), CMainWnd::kMonitorView);
  EXPECT_EQ(Setting(u"Row"), configured) << "written as the monitor view starts";
  EXPECT_FALSE(Window().BottomSplitter().IsWindowVisible());
  EXPECT_GT(TopRow(), configured) << "the top row fills the window";
  CString caption;
  Window().GetWindowText(caption);
  EXPECT_TRUE(std::u16string_view(caption).ends_with(u"[Monitor View]"));
  // Resized in the monitor view, the top row fills the window again.
  CRect outer;
  Window().OuterSplitter().GetClientRect(&outer);
  // What the top row leaves over is measured at one window size and expected unchanged at the
  // next.
  const int spare = outer.Height() - TopRow();
  Window().MoveWindow(10, 10, 900, 750);
  Window().OuterSplitter().GetClientRect(&outer);
  EXPECT_EQ(TopRow(), outer.Height() - spare);
  EXPECT_FALSE(Window().BottomSplitter().IsWindowVisible());
  Close();
  EXPECT_EQ(Setting(u"Row"), configured) << "not overwritten by the monitor view's row";
  EXPECT_EQ(Setting(u"ViewMode"), 1);
  ASSERT_TRUE(Restart());
  EXPECT_EQ(Window().GetViewMode(), CMainWnd::kMonitorView);
  Window().SendMessage(WM_COMMAND, kCmdConfigurationView, 0);
  EXPECT_EQ(Window().GetViewMode(), CMainWnd::kConfigurationView);
  EXPECT_TRUE(Window().BottomSplitter().IsWindowVisible());
  // The row comes back from the profile, after a close in the monitor view and a restart.
  EXPECT_EQ(TopRow(), configured);
}

TEST_F(MainWndTest, OnlyViewModeOneStartsInTheMonitorView) {
  struct Case {
    int stored;
    int mode;
    const WCHAR* captionEnd;
  };
  // Exactly 1 selects the monitor view; 2 and -1 fall back to the configuration view like 0.
  const Case cases[] = {{0, CMainWnd::kConfigurationView, u"[Configuration View]"},
                        {1, CMainWnd::kMonitorView, u"[Monitor View]"},
                        {2, CMainWnd::kConfigurationView, u"[Configuration View]"},
                        {-1, CMainWnd::kConfigurationView, u"[Configuration View]"}};
  for (const Case& c : cases) {
    // The first start gives access to the profile, and the second reads the planted value.
    ASSERT_TRUE(Start());
    SetSetting(u"ViewMode", c.stored);
    Stop();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Window().GetViewMode(), c.mode) << c.stored;
    CString caption;
    Window().GetWindowText(caption);
    EXPECT_TRUE(std::u16string_view(caption).ends_with(c.captionEnd)) << c.stored;
    Stop();
  }
}

TEST_F(MainWndTest, TheBarsFollowTheirSettings) {
  ASSERT_TRUE(Start());
  SetSetting(u"Toolbar", 0);
  Stop();
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Window().ToolBar().IsWindowVisible());
  EXPECT_TRUE(Window().StatusBar().IsWindowVisible());
  // The status bar's identifier sent as a command toggles the bar. It was visible, so it is now
  // hidden, and closing saves 0.
  Window().SendMessage(WM_COMMAND, AFX_IDW_STATUS_BAR, 0);
  Close();
  EXPECT_EQ(Setting(u"Toolbar"), 0);
  EXPECT_EQ(Setting(u"Status Bar"), 0);
}

TEST_F(MainWndTest, APositionOffTheDesktopMovesToTheCorner) {
  ASSERT_TRUE(Start());
  SetSetting(u"x", -5000);
  SetSetting(u"y", -5000);
  SetSetting(u"cx", 300);
  SetSetting(u"cy", 200);
  Stop();
  ASSERT_TRUE(Start());
  CRect window;
  Window().GetWindowRect(&window);
  // Only the position is replaced, by 10, 10. The stored size stays: 10 + 300 gives 310 and 10 +
  // 200 gives 210.
  EXPECT_EQ(window, CRect(10, 10, 310, 210));
}

}  // namespace
}  // namespace nx::dxclient
