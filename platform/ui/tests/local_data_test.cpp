// The drag block of handles: what a table finds of the handles a block carries, and the
// block rendered as global memory and read back from a drag's data.
#include "platform/ui/local_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/com/hglobal.h"
#include "platform/ui/clipboard_formats.h"
#include "platform/ui/drag_drop.h"

namespace nx::ui {
namespace {

using Objects = std::vector<int*>;

TEST(LocalDataTest, ATableFindsOnlyTheHandlesItRegistered) {
  int a = 0, b = 0, c = 0;
  DragObjectTable<int> pane;
  DragObjectTable<int> otherPane;
  const DragHandle ha = pane.Register(&a);
  const DragHandle hb = pane.Register(&b);
  const DragHandle hc = otherPane.Register(&c);
  const DragHandle withdrawn = pane.Register(&c);
  pane.Withdraw(withdrawn);
  EXPECT_NE(hc, ha);
  EXPECT_NE(hc, hb);
  struct Case {
    const char* name;
    std::vector<DragHandle> handles;
    LocalData result;
    Objects objects;
  };
  const Case cases[] = {
      {"its own handles, in order", {hb, ha}, LocalData::Ok, {&b, &a}},
      {"a handle of another table", {ha, hc}, LocalData::UnknownObject, {}},
      {"a withdrawn handle", {withdrawn}, LocalData::UnknownObject, {}},
      {"no handles", {}, LocalData::Empty, {}},
  };
  for (const Case& test : cases) {
    Objects objects{&c};
    EXPECT_EQ(pane.Read(WriteLocalData(test.handles), objects), test.result) << test.name;
    EXPECT_EQ(objects, test.objects) << test.name;
  }
  Objects other;
  EXPECT_EQ(otherPane.Read(WriteLocalData(std::span(&hc, 1)), other), LocalData::Ok);
  EXPECT_EQ(other, Objects{&c});
}

TEST(LocalDataTest, TheRenderedBlockIsReadBackFromTheDragsData) {
  int a = 0;
  DragObjectTable<int> table;
  const DragHandle handle = table.Register(&a);
  const CLIPFORMAT format = static_cast<CLIPFORMAT>(RegisterClipboardFormat(u"LocalDataTestFormat"));
  const std::size_t blocksBefore = nx::com::GlobalMemory().BlocksInUse();
  STGMEDIUM medium{};
  ASSERT_TRUE(RenderLocalData(std::span(&handle, 1), medium));
  EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
  EXPECT_EQ(GlobalSize(medium.hGlobal), 12u);  // a count and one handle
  {
    COleDataSource source;
    source.CacheGlobalData(format, medium.hGlobal);
    COleDataObject data(source);
    Objects objects;
    EXPECT_EQ(table.ReadDragged(data, format, objects), LocalData::Ok);
    EXPECT_EQ(objects, Objects{&a});
    const auto other = static_cast<CLIPFORMAT>(RegisterClipboardFormat(u"LocalDataTestOther"));
    EXPECT_EQ(table.ReadDragged(data, other, objects), LocalData::NoData);
    EXPECT_TRUE(objects.empty());
  }
  EXPECT_EQ(nx::com::GlobalMemory().BlocksInUse(), blocksBefore) << "every rendered copy was released";
}

}  // namespace
}  // namespace nx::ui
