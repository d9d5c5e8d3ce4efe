// A drag of configuration objects: what the data carries, what a drop target reads back,
// the cursors, and blocks that did not come from a living source.
#include "server/ui/drag/drag_data_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/tables/table_obj.h"
#include "platform/com/hglobal.h"
#include "platform/ui/tests/test_windows.h"
#include "server/model/driver_host/clipboard_formats.h"

namespace nx::drag {
namespace {

using nx::ui::DragStep;
using nx::ui::ScriptedDrags;
using Objects = std::vector<CTableObj*>;

// A minimal concrete table object; the tests only compare the addresses of its instances.
class Record final : public CTableObj {
 public:
  Record() : CTableObj(3, false, 0) {}
};

// Accepts configuration objects with a move (a copy with Ctrl) and keeps what it read.
class ObjectTarget : public COleDropTarget {
 public:
  Objects dropped;
  LocalData result = LocalData::NoData;
  bool refuse = false;

  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint) override {
    if (refuse || !data->IsDataAvailable(static_cast<CLIPFORMAT>(g_cfLocalData))) return DROPEFFECT_NONE;
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override {
    // Deciding afresh on each move lets a change of the Ctrl key switch between move and copy in
    // the middle of a drag.
    return OnDragEnter(window, data, keyState, point);
  }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
    result = ReadDraggedObjects(*data, dropped);
    return result == LocalData::Ok;
  }
};

// Logs the cursor after each feedback call. The base class runs first, so the logged value belongs
// to the effect just given.
class RecordingDropSource : public CDragDropSource {
 public:
  std::vector<UINT> cursors;
  HRESULT GiveFeedback(DROPEFFECT effect) override {
    const HRESULT result = CDragDropSource::GiveFeedback(effect);
    cursors.push_back(GetShownCursor());
    return result;
  }
};

class DragDataSourceTest : public ::testing::Test {
 protected:
  DragDataSourceTest() { target.Register(&view); }
  nx::ui::testing::RecordingWindow view;
  ObjectTarget target;
  Record channel, tag1, tag2, tag3;
  // Taken before a test starts its drags, as the baseline for finding rendered blocks that were
  // not freed.
  std::size_t blocksBefore = nx::com::GlobalMemory().BlocksInUse();
};

TEST_F(DragDataSourceTest, ADropTargetReadsBackTheDraggedObjects) {
  struct Case {
    const char* name;
    DWORD keys;
    DROPEFFECT effect;
  };
  // The key state alone separates the cases: the target answers a plain left button with a move
  // and an added Ctrl with a copy, and DoDragDrop must return that effect.
  for (const Case& c :
       {Case{"move", MK_LBUTTON, DROPEFFECT_MOVE}, Case{"copy", MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY}}) {
    CDragDataSource one(&channel);
    ScriptedDrags script{{DragStep::Move(view, {5, 5}, c.keys), DragStep::Drop()}};
    EXPECT_EQ(one.DoDragDrop(), c.effect) << c.name;
    EXPECT_EQ(target.dropped, Objects{&channel}) << c.name;
  }
  CDragDataSource three(3);
  for (Record* tag : {&tag1, &tag2, &tag3, &channel}) three.Add(tag);  // the fourth is past the capacity
  EXPECT_EQ(three.GetCount(), 3);
  ScriptedDrags script{{DragStep::Move(view, {5, 5}), DragStep::Drop()}};
  EXPECT_EQ(three.DoDragDrop(), DROPEFFECT_MOVE);
  EXPECT_EQ(target.dropped, (Objects{&tag1, &tag2, &tag3}));
  // Three drags have been dropped by now, two with one object and one with three, so a block left
  // over from any of them would raise the count.
  EXPECT_EQ(nx::com::GlobalMemory().BlocksInUse(), blocksBefore) << "the target released the rendered block";
}

TEST_F(DragDataSourceTest, OnlyTheLocalFormatAsGlobalMemoryIsRendered) {
  CDragDataSource source(&channel);
  ScriptedDrags script{{DragStep::Move(view, {5, 5}), DragStep::Cancel()}};
  // The format is only put on offer inside DoDragDrop, so a drag has to run before the source can
  // be asked for data. Cancelling it leaves the offer in place.
  source.DoDragDrop();  // offers the format
  COleDataObject data(source);
  STGMEDIUM medium{};
  // Asks for the right format in the wrong medium; OnRenderData accepts only requests that include
  // TYMED_HGLOBAL.
  FORMATETC stream{static_cast<CLIPFORMAT>(g_cfLocalData), nullptr, 1, -1, TYMED_ISTREAM};
  EXPECT_FALSE(data.GetData(static_cast<CLIPFORMAT>(g_cfLocalData), &medium, &stream));
  EXPECT_FALSE(data.GetData(static_cast<CLIPFORMAT>(g_cfTag), &medium));
  ASSERT_TRUE(data.GetData(static_cast<CLIPFORMAT>(g_cfLocalData), &medium));
  EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
  // A null pUnkForRelease means the receiver owns the memory, which is why the test releases the
  // medium itself.
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  // 4 bytes of count plus 8 bytes of handle make 12.
  EXPECT_EQ(GlobalSize(medium.hGlobal), 12u);  // a count and one handle
  ReleaseStgMedium(&medium);
}

TEST_F(DragDataSourceTest, TheCursorFollowsTheEffectOnceTheDragStarted) {
  nx::ui::testing::RecordingWindow elsewhere;  // no target: nothing can be dropped there
  CDragDataSource source(&channel);
  RecordingDropSource dropSource;
  // The three moves produce a move, a copy (Ctrl held) and no effect, in that order. The expected
  // list has exactly three cursors, so the cancel must add none.
  ScriptedDrags script{{DragStep::Move(view, {5, 5}), DragStep::Move(view, {6, 6}, MK_LBUTTON | MK_CONTROL),
                        DragStep::Move(elsewhere, {5, 5}), DragStep::Cancel()}};
  EXPECT_EQ(source.DoDragDrop(dropSource), DROPEFFECT_NONE);
  EXPECT_EQ(dropSource.cursors, (std::vector<UINT>{CDragDropSource::kMoveCursor, CDragDropSource::kCopyCursor,
                                                   CDragDropSource::kNoDropCursor}));
  CDragDropSource notStarted;
  // Before the drag starts, GiveFeedback returns without choosing a cursor, so the shown ID keeps
  // its initial 0.
  notStarted.m_bDragStarted = FALSE;
  EXPECT_EQ(notStarted.GiveFeedback(DROPEFFECT_MOVE), S_OK);
  EXPECT_EQ(notStarted.GetShownCursor(), 0u);
}

TEST_F(DragDataSourceTest, BlocksThatNoLivingSourceWroteAreRefusedWhole) {
  ObjectHandle gone = 0;
  ObjectHandle live = 0;
  CDragDataSource source(&tag1);
  {
    CDragDataSource earlier(&channel);
    // Handles registered directly in the table belong to no data source, so live survives the end
    // of this scope, while gone is already withdrawn.
    gone = DraggedObjects().Register(&channel);
    DraggedObjects().Withdraw(gone);
    live = DraggedObjects().Register(&tag2);
  }
  struct Case {
    const char* name;
    std::vector<std::uint8_t> block;
    LocalData result;
  };
  // The live handle comes first, so the read fails only after one object was found; that object
  // must not reach the caller.
  const ObjectHandle both[] = {live, gone};
  std::vector<std::uint8_t> overstated = nx::ui::WriteLocalData(std::span(&live, 1));
  overstated[0] = 2;  // claims two handles, holds one
  const Case cases[] = {
      {"one live handle", nx::ui::WriteLocalData(std::span(&live, 1)), LocalData::Ok},
      {"a withdrawn handle among them", nx::ui::WriteLocalData(both), LocalData::UnknownObject},
      {"a count beyond the bytes", overstated, LocalData::Short},
      {"a huge count", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}, LocalData::Short},
      {"no count", {1, 0}, LocalData::Short},
      {"no objects", {0, 0, 0, 0}, LocalData::Empty},
  };
  for (const Case& c : cases) {
    // Starting with an unrelated object shows that a failed read empties the list and a successful
    // one replaces its contents instead of appending.
    Objects objects{&tag3};
    EXPECT_EQ(DraggedObjects().Read(c.block, objects), c.result) << c.name;
    EXPECT_EQ(objects, c.result == LocalData::Ok ? Objects{&tag2} : Objects{}) << c.name;
  }
  // The table outlives the test, so an entry left behind would point to tag2 after the fixture is
  // destroyed.
  DraggedObjects().Withdraw(live);
}

}  // namespace
}  // namespace nx::drag
