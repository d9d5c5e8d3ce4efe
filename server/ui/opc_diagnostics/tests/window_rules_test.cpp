// The diagnostics window's fixed rules: the kind table, where the window opens, the column
// widths, and the search over a capture (find and find next, with and without details).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "platform/paths/paths.h"
#include "server/opc/diagnostics/opc_diagnostics.h"
#include "server/ui/opc_diagnostics/event_kinds.h"
#include "server/ui/opc_diagnostics/event_search.h"
#include "server/ui/opc_diagnostics/window_placement.h"
#include "tests/support/temp_folder.h"

namespace nx::opcdiagui {
namespace {

TEST(EventKindsTest, NinetySevenKindsEachOnceWithTheirKeys) {
  std::set<WORD> kinds;
  for (const EventKind& kind : EventKinds()) kinds.insert(kind.kind);
  EXPECT_EQ(EventKinds().size(), 97u);
  ASSERT_EQ(kinds.size(), 97u);
  EXPECT_EQ(*kinds.begin(), 1);
  EXPECT_EQ(*kinds.rbegin(), 97);
  EXPECT_EQ(KindKey(EventKinds().front()), u"IClassFactory\\QueryInterface");
  EXPECT_EQ(EventKinds().front().kind, 74);
  EXPECT_EQ(KindKey(EventKinds().back()), u"IEnumOPCItemAttributes\\Skip");
  const auto keys = KindKeys();
  ASSERT_EQ(keys.size(), 97u);
  EXPECT_EQ(keys[2].first, 76);  // IClassFactory\Release
  EXPECT_EQ(keys[2].second, u"IClassFactory\\Release");
}

TEST(WindowPlacementTest, CreationAndRestoredRectangles) {
  EXPECT_EQ(CreationRect(CRect(100, 50, 900, 650)), CRect(110, 60, 710, 510));
  const CRect desktop(0, 0, 1280, 1024);
  const CRect creation(110, 60, 710, 510);
  const struct {
    const char* name;
    std::optional<CRect> stored;
    CRect want;
  } cases[] = {
      {"nothing stored", std::nullopt, creation},
      {"on the desktop", CRect(200, 100, 700, 500), CRect(200, 100, 700, 500)},
      {"partly off", CRect(1200, 900, 1700, 1300), CRect(1200, 900, 1700, 1300)},
      {"right of the desktop", CRect(2000, 100, 2500, 500), CRect(10, 10, 510, 410)},
      {"above the desktop", CRect(100, -900, 600, -400), CRect(10, 10, 510, 510)},
  };
  for (const auto& c : cases) EXPECT_EQ(RestoredRect(c.stored, desktop, creation), c.want) << c.name;
}

TEST(WindowPlacementTest, NegativeColumnWidthsTakeTheDefaults) {
  const struct {
    std::array<int, 3> stored;
    std::array<int, 3> want;
  } cases[] = {
      {{-1, -1, -1}, {100 - 16, 100 - 16, 600 - 16}},
      {{50, -5, 300}, {50, 100 - 16, 300}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnWidths(c.stored, 800, 16), c.want);
}

// A capture of six events: labels "Read n" / "Write n" / "GetStatus", lines that name tags
// (an event's own lines come after its first line, "Event started").
class EventSearchTest : public ::testing::Test {
 protected:
  EventSearchTest() {
    capture.Initialize({false, false, 5000}, {});
    EXPECT_TRUE(capture.StartCapture());
    Event(u"Read 1", {u"Item Ch.Dev.Alpha"});
    Event(u"Write 1", {u"Item Ch.Dev.Beta", u"Value 7"});
    Event(u"GetStatus", {});
    Event(u"Read 2", {u"Item Ch.Dev.alpha", u"Item Ch.Dev.Gamma"});
    Event(u"Write 2", {u"Item CH.DEV.ALPHA"});
    Event(u"read 3", {});
    capture.StopCapture(false);
  }
  void Event(const std::u16string& label, std::initializer_list<const char16_t*> lines) {
    const auto handle = capture.StartEvent(1, label);
    for (const char16_t* line : lines) capture.AddLine(handle, line);
    capture.EndEvent(handle);
  }

  TempFolder folder;
  nx::paths::ScopedProgramFolder program{folder.Wide("")};
  opc::COpcDiagnostics capture;
};

TEST_F(EventSearchTest, FindAndFindNextWalkTheMatchesThenStartOver) {
  // Each line of a case is find (first) or find next (after), from the selection the previous
  // result left.
  const struct {
    const char* name;
    FindSettings settings;
    std::vector<FindResult> want;  // find, then find next repeatedly
  } cases[] = {
      {"labels, any case", {u"read", false, false}, {{0, -1}, {3, -1}, {5, -1}, {-1, -1}, {0, -1}}},
      {"labels, case", {u"Read", true, false}, {{0, -1}, {3, -1}, {-1, -1}, {0, -1}}},
      {"no label has it", {u"Alpha", false, false}, {{-1, -1}, {-1, -1}}},
      // Lines: after a line match, the next search goes on in the same event.
      {"details, any case", {u"alpha", false, true}, {{0, 1}, {3, 1}, {4, 1}, {-1, -1}, {0, 1}}},
      {"details, case", {u"alpha", true, true}, {{3, 1}, {-1, -1}, {3, 1}}},
      {"details, label and line", {u"write", false, true}, {{1, -1}, {4, -1}, {-1, -1}}},
      {"details, two lines in one event", {u"item ch.dev.", false, true}, {{0, 1}, {1, 1}, {3, 1}, {3, 2}, {4, 1}}},
  };
  for (const auto& c : cases) {
    CEventSearch search;
    FindResult got = search.Find(capture, c.settings);
    EXPECT_EQ(got, c.want[0]) << c.name << " find";
    for (std::size_t i = 1; i < c.want.size(); ++i) {
      got = search.FindNext(capture, got.event, got.line);
      EXPECT_EQ(got, c.want[i]) << c.name << " next " << i;
    }
  }
}

TEST_F(EventSearchTest, FindNextRepeatsOnlyASearchWithText) {
  CEventSearch search;
  EXPECT_FALSE(search.CanRepeat());
  search.Find(capture, {u"", false, false});
  EXPECT_FALSE(search.CanRepeat());
  search.Find(capture, {u"x", false, false});
  EXPECT_TRUE(search.CanRepeat());
}

}  // namespace
}  // namespace nx::opcdiagui
