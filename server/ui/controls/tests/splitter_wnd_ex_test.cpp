#include "server/ui/controls/splitter_wnd_ex.h"

#include <gtest/gtest.h>

#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/user_input.h"

namespace nx::controls {
namespace {

// The width of the first column after the user drags the bar 98 pixels to the right.
int ColumnAfterDrag(bool movable) {
  CFrameWnd frame;
  CSplitterWndEx splitter;
  CWnd left;
  CWnd right;
  EXPECT_TRUE(frame.Create(u"Server", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
  EXPECT_TRUE(splitter.CreateStatic(&frame, 1, 2));
  EXPECT_TRUE(splitter.CreateView(0, 0, &left, CSize(200, 100)));
  EXPECT_TRUE(splitter.CreateView(0, 1, &right, CSize(100, 100)));
  splitter.SetColumnInfo(0, 200, 50);
  frame.RecalcLayout();
  splitter.SetMovable(movable);
  if (!movable) {
    EXPECT_EQ(splitter.SendMessage(WM_NCHITTEST, 0, 0), HTNOWHERE);
  }

  CRect area;
  splitter.GetWindowRect(&area);
  const CPoint grip(area.left + 202, area.top + 50);
  EXPECT_TRUE(nx::ui::user::DragMouse(grip, CPoint(grip.x + 98, grip.y)));
  int current = 0;
  int least = 0;
  splitter.GetColumnInfo(0, current, least);
  EXPECT_EQ(GetCapture(), nullptr);
  return current;
}

TEST(SplitterWndExTest, AFrozenBarStaysWhereItIs) {
  EXPECT_EQ(ColumnAfterDrag(true), 300);
  EXPECT_EQ(ColumnAfterDrag(false), 200);
}

}  // namespace
}  // namespace nx::controls
