/*
 * Plays drags from a script of moves, drops and cancels, and checks what source and target see of
 * them. DoDragDrop takes the steps in order, finds the registered target under each point, asks it
 * for an effect and returns the final one to the source. The target asks only whether a format is
 * offered while the pointer moves, and fetches the data on the drop, so a render count shows
 * whether data was really taken. The last test needs no drag and follows the ownership of cached
 * memory blocks.
 */
#include "platform/ui/drag_drop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/clipboard_formats.h"
#include "platform/ui/tests/test_windows.h"

namespace {

using namespace nx::ui;
using nx::ui::testing::RecordingWindow;

// Registering a name twice gives the same id, and registered ids fit in 16 bits, so the cast loses
// nothing.
const auto kLocalData = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"NexhostLocalData"));
const auto kOtherFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"NexhostTag"));

// Offers the address of its object list as global memory, rendered when asked; the list
// stays the source's.
class ObjectSource : public COleDataSource {
 public:
  // Only announces the format; OnRenderData supplies the data when a target asks for it.
  ObjectSource() { DelayRenderData(kLocalData); }
  const void* objects[2] = {this, nullptr};
  int renders = 0;

 protected:
  BOOL OnRenderData(LPFORMATETC request, LPSTGMEDIUM medium) override {
    // Refuses other formats and media before counting, so renders counts successful requests
    // alone.
    if (request->cfFormat != kLocalData || !(request->tymed & TYMED_HGLOBAL)) return FALSE;
    ++renders;
    medium->tymed = TYMED_HGLOBAL;
    // The address of the array itself travels as the handle, which lets a test compare what
    // arrived with source.objects.
    medium->hGlobal = const_cast<void**>(objects);
    medium->pUnkForRelease = nullptr;
    return TRUE;
  }
};

class FeedbackSource : public COleDropSource {
 public:
  std::vector<std::pair<bool, DROPEFFECT>> feedback;  // drag started, effect
  HRESULT GiveFeedback(DROPEFFECT effect) override {
    // The drag flag is read at the moment of each call, which records when the drag began relative
    // to the effects.
    feedback.emplace_back(m_bDragStarted != FALSE, effect);
    return S_OK;
  }
};

class RecordingTarget : public COleDropTarget {
 public:
  std::vector<std::string> calls;
  DROPEFFECT answer = DROPEFFECT_MOVE;
  // With -1 no point inside the window scrolls; a test sets 3 so that y 2 scrolls and y 20 does
  // not.
  LONG scrollBelow = -1;  // y under which the window scrolls
  HGLOBAL received = nullptr;

  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint point) override {
    calls.push_back("enter " + std::to_string(point.x) + "," + std::to_string(point.y));
    return data->IsDataAvailable(kLocalData) ? Effect(keyState) : DROPEFFECT_NONE;
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD keyState, CPoint) override {
    calls.push_back("over");
    return Effect(keyState);
  }
  void OnDragLeave(CWnd*) override { calls.push_back("leave"); }
  DROPEFFECT OnDragScroll(CWnd*, DWORD, CPoint point) override {
    return point.y < scrollBelow ? DROPEFFECT_SCROLL | DROPEFFECT_NONE : DROPEFFECT_NONE;
  }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint) override {
    calls.push_back("drop " + std::to_string(effect));
    received = data->GetGlobalData(kLocalData);
    // The drop succeeds only if the data arrived and the source does not also claim a format it
    // never offered.
    return received && !data->IsDataAvailable(kOtherFormat);
  }

 private:
  // Ctrl asks for a copy whatever the preset answer is.
  DROPEFFECT Effect(DWORD keyState) const { return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : answer; }
};

TEST(DragDropTest, ADropReachesTheTargetOfTheWindowOrItsParent) {
  RecordingWindow tree;
  HWND child = tree.Add(WC_STATIC, 0, 1);  // at 10, 40 in the tree, no target of its own
  RecordingTarget target;
  ASSERT_TRUE(target.Register(&tree));
  EXPECT_FALSE(RecordingTarget().Register(nullptr));

  ObjectSource source;
  ScriptedDrags script{
      {DragStep::Move(child, {5, 5}), DragStep::Move(tree, {60, 60}, MK_LBUTTON | MK_CONTROL), DragStep::Drop()}};
  EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_COPY);
  // The child's point 5,5 plus its place at 10,40 gives 15,45 in the parent that owns the target.
  // Ctrl in the second move turns the effect into a copy, whose value is 1.
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 15,45", "over", "drop 1"}));
  EXPECT_EQ(target.received, static_cast<HGLOBAL>(source.objects));
  EXPECT_EQ(source.renders, 1);
}

TEST(DragDropTest, EffectsAreLimitedToWhatTheSourceAllowsAndAScrollComesFirst) {
  RecordingWindow first;
  RecordingWindow second;
  RecordingTarget scrolling;
  RecordingTarget other;
  scrolling.scrollBelow = 3;
  other.answer = DROPEFFECT_LINK;
  scrolling.Register(&first);
  other.Register(&second);

  ObjectSource source;
  FeedbackSource feedback;
  const CRect start(100, 50, 110, 60);  // on the screen: inside the first window's corner
  // The first move stays inside the start rectangle, so its feedback says not started and no
  // effect. It also lies in the scrolling strip, which takes the place of OnDragEnter; that is why
  // the first target's calls begin with "over". The second move leaves the rectangle and starts
  // the drag.
  ScriptedDrags script{{DragStep::Move(first, {2, 2}), DragStep::Move(first, {20, 20}),
                        DragStep::Move(second, {20, 20}), DragStep::Drop()}};
  EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, start, &feedback), DROPEFFECT_NONE);
  EXPECT_EQ(scrolling.calls, (std::vector<std::string>{"over", "leave"}));  // scrolled, then dragged over
  // A link is not allowed: the drop becomes a leave.
  EXPECT_EQ(other.calls, (std::vector<std::string>{"enter 20,20", "leave"}));
  const std::vector<std::pair<bool, DROPEFFECT>> expected{
      {false, DROPEFFECT_NONE}, {true, DROPEFFECT_MOVE}, {true, DROPEFFECT_NONE}};
  EXPECT_EQ(feedback.feedback, expected);
}

TEST(DragDropTest, ACancelledOrUnansweredDragDropsNothing) {
  RecordingWindow window;
  RecordingTarget target;
  target.Register(&window);
  ObjectSource source;
  {
    ScriptedDrags script{{DragStep::Move(window, {1, 1}), DragStep::Cancel()}};
    EXPECT_EQ(source.DoDragDrop(), DROPEFFECT_NONE);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 1,1", "leave"}));
    EXPECT_EQ(source.DoDragDrop(), DROPEFFECT_NONE);  // the script ran out
    // The drag that found no steps left is counted too.
    EXPECT_EQ(script.Count(), 2);
  }
  EXPECT_EQ(source.DoDragDrop(), DROPEFFECT_NONE);  // no answerer at all
  target.Revoke();
  // Entering the target asked only whether the format was available, and that renders nothing.
  EXPECT_EQ(source.renders, 0);
}

TEST(DragDropTest, CachedDataIsHandedOutAsACopy) {
  // Taken before the inner scope, whose end destroys the source; the final count can match only if
  // every block made inside has been freed.
  const std::size_t blocksBefore = nx::com::GlobalMemory().BlocksInUse();
  {
    COleDataSource source;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    bytes[0] = 1;
    bytes[1] = 2;
    bytes[2] = 3;
    GlobalUnlock(block);
    // Hands the block over to the source, so the test must not free it.
    source.CacheGlobalData(kOtherFormat, block);
    COleDataObject data(source);
    EXPECT_TRUE(data.IsDataAvailable(kOtherFormat));
    EXPECT_FALSE(data.IsDataAvailable(kLocalData));

    STGMEDIUM medium{};
    ASSERT_TRUE(data.GetData(kOtherFormat, &medium));
    EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
    // A different handle with the same bytes: the receiver can change or free its copy without
    // touching the cached block.
    EXPECT_NE(medium.hGlobal, block);
    ASSERT_EQ(GlobalSize(medium.hGlobal), 3u);
    EXPECT_EQ(static_cast<BYTE*>(GlobalLock(medium.hGlobal))[2], 3);
    GlobalUnlock(medium.hGlobal);
    // The copy belongs to the receiver; without this release one block would be left over in the
    // final count.
    ReleaseStgMedium(&medium);

    // Asks for the right format but only as a stream, while the cache holds global memory, so
    // there is no match.
    FORMATETC asStream{kOtherFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    EXPECT_FALSE(data.GetData(kOtherFormat, &medium, &asStream));
    source.DelayRenderData(kLocalData);
    EXPECT_EQ(data.GetGlobalData(kLocalData), nullptr);  // the plain source refuses to render
  }
  EXPECT_EQ(nx::com::GlobalMemory().BlocksInUse(), blocksBefore);  // the cached block went with the source
}

}  // namespace
