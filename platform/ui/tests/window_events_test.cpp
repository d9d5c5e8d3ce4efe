// The renderer's observation point: a scripted session's changes reach the sink once per
// message, each window once per batch with everything that changed about it.
#include "platform/ui/window_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"

namespace {

using namespace nx::ui;
using nx::ui::testing::RecordingWindow;

constexpr UINT kRearrange = WM_USER + 7;
constexpr UINT kNothing = WM_USER + 8;

class RecordingSink : public WindowEventSink {
 public:
  RecordingSink() : m_previous(SetWindowEventSink(this)) {}
  ~RecordingSink() override { SetWindowEventSink(m_previous); }
  void OnWindowChanges(const std::vector<WindowChanges>& batch) override { batches.push_back(batch); }

  // The batches since the last call.
  std::vector<std::vector<WindowChanges>> Take() { return std::exchange(batches, {}); }

  std::vector<std::vector<WindowChanges>> batches;

 private:
  WindowEventSink* m_previous;
};

using Batches = std::vector<std::vector<WindowChanges>>;

TEST(WindowEventsTest, AScriptedSessionIsSeenOncePerMessage) {
  RecordingSink sink;
  RecordingWindow parent;
  HWND edit = parent.Add(WC_EDIT, WS_TABSTOP, 1);
  HWND check = parent.Add(WC_BUTTON, BS_AUTOCHECKBOX, 2);
  HWND list = parent.Add(WC_LISTBOX, LBS_NOTIFY, 3);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Channel1"));
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Channel2"));
  parent.HandleMessage(kRearrange, [&](WPARAM, LPARAM) {
    ::MoveWindow(check, 10, 200, 100, 24, TRUE);
    parent.SetWindowText(u"Rearranged");
    parent.SetWindowText(u"Rearranged again");  // two changes, one mark
    return LRESULT{0};
  });
  parent.HandleMessage(kNothing, [](WPARAM, LPARAM) { return LRESULT{0}; });
  FlushWindowChanges();
  EXPECT_EQ(sink.Take(), (Batches{{{parent, kWindowCreated | kWindowZOrder},
                                   {edit, kWindowCreated},
                                   {check, kWindowCreated},
                                   {list, kWindowCreated | kWindowState}}}));

  ASSERT_TRUE(user::Type(edit, u"ab"));
  EXPECT_EQ(sink.Take(), (Batches{{{edit, kWindowFocus | kWindowText | kWindowState}}}));

  ASSERT_TRUE(user::Click(check));
  ASSERT_TRUE(user::ChooseItem(list, 1));
  EXPECT_EQ(sink.Take(), (Batches{{{check, kWindowState}}, {{list, kWindowState}}}));

  parent.PostMessage(kRearrange);
  parent.PostMessage(kNothing);  // changes nothing: no batch
  parent.PostMessage(kRearrange);
  PumpMessages();
  EXPECT_EQ(sink.Take(), (Batches{{{check, kWindowGeometry}, {parent, kWindowText}}, {{parent, kWindowText}}}));

  ::DestroyWindow(edit);
  FlushWindowChanges();
  EXPECT_EQ(sink.Take(), (Batches{{{edit, kWindowDestroyed | kWindowFocus}}}));
}

TEST(WindowEventsTest, PaintingIsAskedByInvalidationAndDoneWhenTheQueueIsEmpty) {
  RecordingSink sink;
  RecordingWindow window;
  int paints = 0;
  window.HandleMessage(WM_PAINT, [&](WPARAM, LPARAM) {
    ++paints;
    window.ValidateRect(nullptr);
    return LRESULT{0};
  });
  FlushWindowChanges();
  sink.Take();
  window.InvalidateRect(CRect(10, 10, 20, 20));
  window.InvalidateRect(CRect(30, 5, 40, 15));
  CRect invalid;
  ASSERT_TRUE(window.GetUpdateRect(&invalid));
  EXPECT_EQ(invalid, CRect(10, 5, 40, 20));
  PumpMessages();
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(window.GetUpdateRect(&invalid));
  EXPECT_EQ(sink.Take(), (Batches{{{window, kWindowPaint}}}));
  window.Invalidate();
  window.UpdateWindow();  // at once
  EXPECT_EQ(paints, 2);
}

TEST(WindowEventsTest, AViewThatScrollsKeepsItsBarAndIsSeenChanging) {
  RecordingSink sink;
  RecordingWindow view;
  view.SetScrollRange(SB_VERT, 0, 99);
  SCROLLINFO page{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 10, 0, 0};
  view.SetScrollInfo(SB_VERT, &page);
  view.HandleMessage(WM_VSCROLL, [&](WPARAM wParam, LPARAM) {
    const int position = view.GetScrollPos(SB_VERT);
    switch (LOWORD(static_cast<DWORD>(wParam))) {
      case SB_LINEDOWN:
        view.SetScrollPos(SB_VERT, position + 1);
        break;
      case SB_THUMBPOSITION:
        view.SetScrollPos(SB_VERT, HIWORD(static_cast<DWORD>(wParam)));
        break;
      default:
        return LRESULT{0};
    }
    view.ScrollWindow(0, position - view.GetScrollPos(SB_VERT));
    return LRESULT{0};
  });
  FlushWindowChanges();
  sink.Take();
  ASSERT_TRUE(user::Scroll(view, SB_VERT, SB_LINEDOWN));
  EXPECT_EQ(view.GetScrollPos(SB_VERT), 1);
  EXPECT_EQ(sink.Take(), (Batches{{{view, kWindowState | kWindowPaint}}}));
  ASSERT_TRUE(user::Scroll(view, SB_VERT, SB_THUMBPOSITION, 500));
  EXPECT_EQ(view.GetScrollPos(SB_VERT), 90);  // the last page shows rows 90 to 99
  SCROLLINFO info{};
  ASSERT_TRUE(view.GetScrollInfo(SB_VERT, &info));
  EXPECT_EQ(info.nPage, 10u);
  EXPECT_EQ(info.nMax, 99);
}

TEST(WindowEventsTest, AChangeOfAMenuBarsItemIsAChangeOfItsWindow) {
  RecordingSink sink;
  RecordingWindow window;
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 100, u"&Open");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
  SetMenu(window, bar);
  FlushWindowChanges();
  sink.Take();
  EnableMenuItem(file, 100, MF_BYCOMMAND | MF_GRAYED);
  EnableMenuItem(bar, 100, MF_BYCOMMAND | MF_GRAYED);  // no change: no mark
  FlushWindowChanges();
  EXPECT_EQ(sink.Take(), (Batches{{{window, kWindowState}}}));
  CheckMenuItem(bar, 100, MF_BYCOMMAND | MF_CHECKED);
  FlushWindowChanges();
  EXPECT_EQ(sink.Take(), (Batches{{{window, kWindowState}}}));
}

}  // namespace
