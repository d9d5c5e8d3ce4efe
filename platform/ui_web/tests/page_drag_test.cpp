// Drags made in the page run as the user's mouse drag: a window that starts a drag and drop
// on the press gets the page's drop on the target, at the target's point; a drag and drop
// the page did not make is cancelled.
#include "platform/ui_web/page_drag.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/clipboard_formats.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_messages.h"
#include "platform/ui_web/page_modality.h"
#include "platform/ui_web/ui_thread_input.h"

namespace nx::ui::web {
namespace {

using nx::ui::testing::RecordingWindow;

const auto kTagFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"NexhostPageDragTag"));

// Starts a drag and drop of one value when pressed; keeps the drag's effect.
class DragSource : public RecordingWindow {
 public:
  std::optional<DROPEFFECT> effect;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_LBUTTONDOWN) return RecordingWindow::WindowProc(message, wParam, lParam);
    static int value = 42;
    COleDataSource source;
    source.CacheGlobalData(kTagFormat, &value);
    effect = source.DoDragDrop(DROPEFFECT_COPY);
    return 0;
  }
};

class PointTarget : public COleDropTarget {
 public:
  std::optional<CPoint> droppedAt;
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) override {
    if (data->IsDataAvailable(kTagFormat)) droppedAt = point;
    return TRUE;
  }
};

TEST(PageDragTest, TheDropOfTheDragThePageMadeReachesTheTargetAtItsPoint) {
  PageModality modality;
  DragSource source;
  RecordingWindow targetWindow;
  targetWindow.MoveWindow(600, 50, 300, 200);
  PointTarget target;
  ASSERT_TRUE(target.Register(&targetWindow));

  PageInput drag{PageInput::Kind::kDrag, 1, 0, u""};
  drag.points = {20, 30, 70, 80};
  EXPECT_TRUE(ApplyPageInput(source, drag, targetWindow));
  EXPECT_EQ(source.effect, DROPEFFECT_COPY);
  ASSERT_TRUE(target.droppedAt.has_value());
  EXPECT_EQ(*target.droppedAt, CPoint(70, 80));

  // A drag and drop not made by the page is cancelled; a drag to a window gone is refused.
  SendMessageW(source, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(source.effect, DROPEFFECT_NONE);
  HWND gone = CreateWindowExW(0, u"Gone", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ::DestroyWindow(gone);
  EXPECT_FALSE(ApplyPageInput(source, drag, gone));
}

}  // namespace
}  // namespace nx::ui::web
