// The status bar: panes that fit their text, and what the panes show of the application.
#include "server/ui/main_window/status_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/dc.h"
#include "platform/ui/frame/bar_messages.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tests/main_frame_test_support.h"

namespace nx::ui::main_window::test {
namespace {

// Checks a pane's style, width and text as one value, so a pane that loses its text but keeps its
// border or its room fails. The fixture opens the main frame on the first call of Bar(), which
// lets a test set the host's counts, rights and user name before the bar exists. One test writes
// texts straight into the panes; the other changes the host and lets a refresh or the frame's idle
// update carry the change to them.
struct PaneInfo {
  UINT style;
  int width;
  std::u16string text;
  friend bool operator==(const PaneInfo&, const PaneInfo&) = default;
};

class StatusBarTest : public MainFrameTest {
 protected:
  NexhostStatusBar& Bar() {
    if (!frame) Open();
    return frame->GetStatusBar();
  }
  PaneInfo Pane(int pane) {
    UINT id = 0;
    PaneInfo info{};
    Bar().GetPaneInfo(pane, id, info.style, info.width);
    info.text = Bar().GetPaneText(pane);
    return info;
  }
  // The expected width is measured with the bar's margin and a device context on the bar, so no
  // pixel count is fixed in the tests.
  int Fitted(const char16_t* text) {
    CClientDC dc(&Bar());
    return Bar().GetMargin() + dc.GetTextExtent(CString(text)).cx;
  }
};

TEST_F(StatusBarTest, PanesFitTheirTextAndTakeNoRoomWhenEmpty) {
  NexhostStatusBar& bar = Bar();
  EXPECT_GT(bar.GetMargin(), 0);
  // The loop starts at 1 because pane 0 is the message pane, which keeps SBPS_STRETCH and would
  // not match.
  for (int pane = 1; pane < NexhostStatusBar::kPaneCount; ++pane) {
    EXPECT_EQ(Pane(pane), (PaneInfo{SBPS_NOBORDERS, 0, u""})) << pane;
  }
  ASSERT_TRUE(bar.SetPaneTextAutoSize(2, u"Active tags: 4 of 9"));
  EXPECT_EQ(Pane(2), (PaneInfo{SBPS_NORMAL, Fitted(u"Active tags: 4 of 9"), u"Active tags: 4 of 9"}));
  EXPECT_TRUE(bar.IsPaneInUse(2));

  // The same text again changes nothing, not even a width set since.
  bar.SetPaneInfo(2, NexhostStatusBar::kTagsPane, SBPS_NORMAL, 7);
  ASSERT_TRUE(bar.SetPaneTextAutoSize(2, u"Active tags: 4 of 9"));
  EXPECT_EQ(Pane(2).width, 7);
  // A different text of the same pane must replace the 7 set above with a measured width.
  ASSERT_TRUE(bar.SetPaneTextAutoSize(2, u"Active tags: 14 of 19"));
  EXPECT_EQ(Pane(2).width, Fitted(u"Active tags: 14 of 19"));

  ASSERT_TRUE(bar.SetPaneTextAutoSize(2, u""));
  EXPECT_EQ(Pane(2), (PaneInfo{SBPS_NOBORDERS, 0, u""}));
  EXPECT_FALSE(bar.IsPaneInUse(2));
  // Clearing a pane that is already empty still reports success.
  EXPECT_TRUE(bar.SetPaneTextAutoSize(2, u""));

  // The message pane keeps stretching.
  ASSERT_TRUE(bar.SetPaneTextAutoSize(0, u"Ready"));
  // The width stays 0 although the pane has a text: fitting does not apply to it.
  EXPECT_EQ(Pane(0), (PaneInfo{SBPS_NOBORDERS | SBPS_STRETCH, 0, u"Ready"}));
}

TEST_F(StatusBarTest, PanesShowClientsTagsUserAndReadOnlyAsTheApplicationSays) {
  host.clients = 3;
  host.activeTags = 12;
  host.clientTags = 40;
  host.rights = kRightDefaultUser;
  host.userName = u"ann";
  NexhostStatusBar& bar = Bar();
  const int clients = bar.CommandToIndex(NexhostStatusBar::kClientsPane);
  const int tags = bar.CommandToIndex(NexhostStatusBar::kTagsPane);
  const int user = bar.CommandToIndex(NexhostStatusBar::kUserPane);
  const int readOnly = bar.CommandToIndex(NexhostStatusBar::kReadOnlyPane);
  // The ids map to panes 1 to 4 in this order; the test above relies on it when it uses pane 2
  // with kTagsPane.
  EXPECT_EQ((std::vector<int>{clients, tags, user, readOnly}), (std::vector<int>{1, 2, 3, 4}));

  bar.RefreshStatusPanes();
  bar.RefreshPane(NexhostStatusBar::kReadOnlyPane);
  EXPECT_EQ(Pane(clients).text, nx::test::ServerMessage(5202, 3));
  EXPECT_EQ(Pane(tags).text, nx::test::ServerMessage(5179, 12, 40));
  // The host has a user name, but with the default user's rights the pane stays empty.
  EXPECT_EQ(Pane(user).text, u"");
  EXPECT_EQ(Pane(readOnly).text, nx::test::ServerMessage(5224));

  // Logging in as a user who may change the project takes the mark away; logging out again
  // brings it back.
  host.rights = kRightModifyProject;
  // No refresh is called here: the idle update alone has to bring the new rights into both panes.
  frame->OnIdleUpdateCmdUI();
  EXPECT_EQ(Pane(user).text, nx::test::ServerMessage(5220, u"ann"));
  EXPECT_EQ(Pane(readOnly), (PaneInfo{SBPS_NOBORDERS, 0, u""}));
  host.rights = kRightDefaultUser;
  frame->OnIdleUpdateCmdUI();
  EXPECT_EQ(Pane(readOnly).text, nx::test::ServerMessage(5224));
  EXPECT_EQ(Pane(user), (PaneInfo{SBPS_NOBORDERS, 0, u""}));

  // Other indicators are left alone.
  bar.RefreshPane(1029);
}

}  // namespace
}  // namespace nx::ui::main_window::test
