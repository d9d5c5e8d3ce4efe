// The edit that shows its text in a tip: when the tip comes, how long it stays, and what
// hides it.
#include "server/ui/controls/tool_tip_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/message_pump.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/win/clock.h"

namespace nx::controls {
namespace {

constexpr UINT kEditId = 12;

class ToolTipEditTest : public ::testing::Test {
 protected:
  ToolTipEditTest() { EXPECT_TRUE(edit.SubclassWindow(parent.Add(WC_EDIT, WS_TABSTOP, kEditId))); }
  void MoveTo(int x, int y) {
    edit.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  }
  // Lets `periods` timer periods pass.
  void Wait(int periods) {
    for (int i = 0; i < periods; ++i) {
      tick.Advance(CToolTipEdit::kTimerMs);
      nx::ui::PumpMessages();
    }
  }
  nx::win::SimulatedTick tick{1000};
  nx::win::ScopedTickSource tickSource{tick};
  nx::ui::testing::RecordingWindow parent;
  CToolTipEdit edit;
};

TEST_F(ToolTipEditTest, AFittingTextShowsNoTip) {
  edit.SetWindowText(u"ab");
  MoveTo(5, 5);
  EXPECT_FALSE(edit.IsTipShown());
  EXPECT_EQ(edit.GetToolTip().GetToolCount(), 1);
}

TEST_F(ToolTipEditTest, ALongTextShowsTheTipForFourSecondsWhileThePointerStays) {
  const std::u16string text(60, u'W');
  edit.SetWindowText(text.c_str());
  MoveTo(5, 5);
  ASSERT_TRUE(edit.IsTipShown());
  CString tipText;
  edit.GetToolTip().GetText(tipText, &edit, reinterpret_cast<UINT_PTR>(edit.m_hWnd));
  EXPECT_EQ(std::u16string_view(tipText), text);
  Wait(CToolTipEdit::kShowTicks - 2);
  MoveTo(6, 6);
  EXPECT_TRUE(edit.IsTipShown());
  Wait(1);
  EXPECT_FALSE(edit.IsTipShown()) << "four seconds";
  MoveTo(7, 7);
  EXPECT_FALSE(edit.IsTipShown()) << "not again before the pointer leaves";

  MoveTo(500, 5);  // outside
  Wait(1);
  MoveTo(5, 5);
  EXPECT_TRUE(edit.IsTipShown());
  EXPECT_EQ(edit.GetDisplayCount(), 1);
  edit.SendMessage(WM_CHAR, u'x', 0);
  EXPECT_FALSE(edit.IsTipShown()) << "typing hides it";
}

}  // namespace
}  // namespace nx::controls
