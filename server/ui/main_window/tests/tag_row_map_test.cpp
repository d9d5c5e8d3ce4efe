// The row map of the tag view: record indices per row through sorts, inserts and removals.
#include "server/ui/main_window/tag_row_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nx::ui::main_window {
namespace {

// The records as their names; the map's rows as the names they show.
std::vector<std::string> Shown(const TagRowMap& map, const std::vector<std::string>& records) {
  std::vector<std::string> rows;
  // RecordAt answers -1 past the last row, which the cast would turn into a huge index, so the
  // loop stays below GetCount().
  for (int row = 0; row < map.GetCount(); ++row) rows.push_back(records[static_cast<std::size_t>(map.RecordAt(row))]);
  return rows;
}

TagRowMap::Compare ByLength(const std::vector<std::string>& records) {
  // The lambda keeps a reference, so the vector has to outlive the comparison. Equal lengths are
  // ordered by name.
  return [&records](std::uint32_t a, std::uint32_t b) {
    const std::size_t la = records[a].size();
    const std::size_t lb = records[b].size();
    if (la != lb) return la < lb ? -1 : 1;
    return records[a].compare(records[b]);
  };
}

TEST(TagRowMapTest, SortsByTableOrderOrByTheComparisonEitherWay) {
  const std::vector<std::string> records{"a", "bbb", "cc", "d"};
  struct Case {
    int column;
    bool descending;
    std::vector<std::string> want;
  };
  // Lengths are 1, 3, 2, 1, so column 1 gives a, d, cc, bbb. Descending is the exact reverse, ties
  // included: d comes before a.
  const Case cases[] = {
      {0, false, {"a", "bbb", "cc", "d"}},
      {0, true, {"d", "cc", "bbb", "a"}},
      {1, false, {"a", "d", "cc", "bbb"}},
      {1, true, {"bbb", "cc", "d", "a"}},
  };
  for (const Case& c : cases) {
    TagRowMap map;
    map.Fill(4, c.column, c.descending, ByLength(records));
    EXPECT_EQ(Shown(map, records), c.want) << c.column << c.descending;
  }
}

TEST(TagRowMapTest, InsertsAndRemovalsKeepEveryRowOnItsRecord) {
  std::vector<std::string> records{"a", "c", "e"};
  TagRowMap map;
  map.Fill(3, 0, true, nullptr);  // e c a
  records.insert(records.begin() + 1, "b");
  // Records from index 1 on move up by one, and the new one goes to the last row: the rows now
  // hold 3, 2, 0, 1.
  map.Insert(1);
  EXPECT_EQ(Shown(map, records), (std::vector<std::string>{"e", "c", "a", "b"}));
  EXPECT_EQ(map.RowOf(1), 3);
  // The argument is a record index, not a row: row 2 shows "a". Afterwards "e" is record 2, and
  // the rows hold 2, 0, 1.
  map.Remove(2);  // "c"
  records.erase(records.begin() + 2);
  EXPECT_EQ(Shown(map, records), (std::vector<std::string>{"e", "a", "b"}));
  EXPECT_EQ(map.RecordAt(3), -1);
  EXPECT_EQ(map.RowOf(7), -1);
}

}  // namespace
}  // namespace nx::ui::main_window
