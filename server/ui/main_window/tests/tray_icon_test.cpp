// The notification-area icon: when the frame shows it, its tip, its menu and its clicks.
#include "server/ui/main_window/tray_icon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/notify_icon.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tests/main_frame_test_support.h"

namespace nx::ui::main_window::test {
namespace {

// A test fills in the host's values first and calls Icon() afterwards, because the first call
// opens the frame and the frame starts from what the host says at that moment.
class TrayIconTest : public MainFrameTest {
 protected:
  NexhostTrayIcon& Icon() {
    if (!frame) Open();
    return *frame->GetTrayIcon();
  }
  // Delivers a mouse message in the form the notification area uses: the icon's id, 0, in wParam
  // and the mouse message in lParam. SendMessageW returns after the window has handled it, so the
  // result can be checked at once.
  void Click(UINT mouseMessage) {
    SendMessageW(Icon().GetWindow(), NexhostTrayWnd::kTrayNotifyMessage, 0, mouseMessage);
  }
  // Asks the notification area rather than the icon object, so a tip that was formatted but never
  // handed over is noticed.
  std::vector<std::u16string> ShownTips() {
    std::vector<std::u16string> tips;
    for (const auto& shown : nx::ui::StatusIndicatorsOf(Icon().GetWindow())) tips.push_back(shown.tip);
    return tips;
  }
};

TEST_F(TrayIconTest, TheIconIsShownFromTheStartOnlyForClientAndServiceStartsAndTheTrayEdition) {
  struct Case {
    const char* name;
    bool interactive;
    int edition;
    bool shown;
  };
  const Case cases[] = {
      {"interactive", true, 0, false},
      {"started by a client", false, 0, true},
      {"tray edition", true, kEditionTrayOnly, true},
  };
  for (const Case& c : cases) {
    host.interactive = c.interactive;
    host.edition = c.edition;
    // No case calls Add: opening the frame has to decide. The icon's own flag and what the
    // notification area holds must agree.
    EXPECT_EQ(Icon().IsAdded(), c.shown) << c.name;
    EXPECT_EQ(ShownTips().size(), c.shown ? 1u : 0u) << c.name;
    // Without the reset, Icon() would return the icon of the frame already open, and the next
    // case's start would not be tested.
    frame.reset();
  }
}

TEST_F(TrayIconTest, TheTipNamesTheApplicationClientsAndTagsCutToTheField) {
  host.clients = 2;
  host.activeTags = 5;
  host.clientTags = 8;
  // Add is also true for an icon already shown, so this holds whether or not opening the frame
  // added it.
  ASSERT_TRUE(Icon().Add(false));
  const std::u16string tip = nx::test::ServerMessage(5292, u"nexhost", 2, 5, 8);
  EXPECT_EQ(std::u16string(Icon().GetTip()), tip);
  EXPECT_EQ(ShownTips(), std::vector<std::u16string>{tip});

  host.displayName = CString(std::u16string(200, u'n').c_str());
  Icon().UpdateTip();
  ASSERT_EQ(ShownTips().size(), 1u);
  // The tip field has room for 128 characters including the closing zero, so a name of 200 fills
  // the 127 usable ones and pushes out the counts.
  EXPECT_EQ(ShownTips()[0], std::u16string(127, u'n'));

  // An icon the notification area lost comes back with the next tip.
  NOTIFYICONDATAW lost{};
  // The id stays 0 from the initialization, which is the id the icon was added with.
  lost.hWnd = Icon().GetWindow();
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &lost));
  Icon().UpdateTip();
  EXPECT_EQ(ShownTips().size(), 1u);
  EXPECT_TRUE(Icon().Remove());
  EXPECT_TRUE(ShownTips().empty());
  EXPECT_TRUE(Icon().Remove());
}

TEST_F(TrayIconTest, TheMenuOffersToEndOnlyWhereTheUserMayAndNeverInTheTrayEdition) {
  struct Case {
    const char* name;
    int edition;
    int clients;
    DWORD rights;
    std::vector<UINT> items;
  };
  const std::vector<UINT> both{NexhostTrayWnd::kCommandShow, NexhostTrayWnd::kCommandEnd};
  const std::vector<UINT> showOnly{NexhostTrayWnd::kCommandShow};
  const Case cases[] = {
      {"no clients", 0, 0, 0, both},
      {"clients, no right to stop", 0, 1, 0, showOnly},
      {"clients, right to stop", 0, 1, kRightStopWithClients, both},
      {"tray edition", kEditionTrayOnly, 0, kRightStopWithClients, showOnly},
  };
  for (const Case& c : cases) {
    host.edition = c.edition;
    host.clients = c.clients;
    host.rights = c.rights;
    ScriptedPopupMenus menus{0};
    Click(WM_RBUTTONUP);
    const std::vector<std::vector<ShownMenuItem>> shown = menus.Shown();
    // Stops the test before shown[0] is read when no menu came up.
    ASSERT_EQ(shown.size(), 1u) << c.name;
    std::vector<UINT> items;
    for (const ShownMenuItem& item : shown[0]) items.push_back(item.id);
    EXPECT_EQ(items, c.items) << c.name;
    if (c.items.size() == 2) {
      EXPECT_EQ(shown[0][1].text, nx::test::ServerMessage(5294, u"nexhost")) << c.name;
    }
    frame.reset();
  }
}

TEST_F(TrayIconTest, ALeftClickShowsTheWindowUnlessInputIsOff) {
  host.hideOnMinimize = true;
  Icon();
  frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_FALSE(frame->IsWindowVisible());
  EXPECT_TRUE(Icon().IsAdded());

  Icon().EnableInput(false);
  Click(WM_LBUTTONUP);
  EXPECT_FALSE(frame->IsWindowVisible());
  Icon().EnableInput(true);
  // A mouse move lies within the message range the window lets through, but no action belongs to
  // it.
  Click(WM_MOUSEMOVE);
  EXPECT_FALSE(frame->IsWindowVisible());
  Click(WM_LBUTTONUP);
  EXPECT_TRUE(frame->IsWindowVisible());

  // The end item asks the frame to close.
  ScriptedPopupMenus menus{NexhostTrayWnd::kCommandEnd};
  Click(WM_RBUTTONUP);
  // The queue is emptied before the check, so that whatever the command posted has been handled by
  // then.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_TRUE(Closed());
}

}  // namespace
}  // namespace nx::ui::main_window::test
