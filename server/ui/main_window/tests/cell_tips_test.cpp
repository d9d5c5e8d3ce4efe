// Which cells get a tip, under which ID, and what the tip says.
#include "server/ui/main_window/cell_tips.h"

#include <gtest/gtest.h>

namespace nx::ui::main_window {
namespace {

TEST(CellTipsTest, OnlyCellsWhoseTextDoesNotFitGetATip) {
  CellLayout layout;
  layout.topRow = 10;
  layout.visibleRows = 5;
  layout.rowCount = 12;  // rows 10 and 11 are shown
  layout.firstRowTop = 24;
  layout.rowHeight = 16;
  layout.columnWidths = {80, 100, 400};
  layout.clientRight = 300;
  const int widths[3] = {59, 80, 500};  // text widths per column: fits, exactly at the margin, too wide
  auto textWidth = [&](int, int column) { return widths[column]; };
  struct Case {
    const char* name;
    POINT point;
    std::optional<UINT_PTR> id;
    CRect rect;
  };
  const Case cases[] = {
      {"fits", {10, 30}, std::nullopt, {}},
      {"at the margin", {100, 30}, CellTipId(10, 1), CRect(80, 24, 180, 40)},
      {"too wide, cut at the client edge", {200, 45}, CellTipId(11, 2), CRect(180, 40, 300, 56)},
      {"above the rows", {100, 10}, std::nullopt, {}},
      {"below the last row", {100, 60}, std::nullopt, {}},
      {"right of the columns", {600, 30}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    const std::optional<CellTip> tip = FindCellTip(layout, c.point, textWidth);
    ASSERT_EQ(tip.has_value(), c.id.has_value()) << c.name;
    if (!tip) continue;
    EXPECT_EQ(tip->id, *c.id) << c.name;
    EXPECT_EQ(tip->rect, c.rect) << c.name;
  }
}

TEST(CellTipsTest, IdsNameTheirCellAndTextsAreCut) {
  for (const auto& [row, column] : {std::pair{0, 0}, std::pair{3, 5}, std::pair{50000, 1023}}) {
    const UINT_PTR id = CellTipId(row, column);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(CellTipRow(id), row);
    EXPECT_EQ(CellTipColumn(id), column);
  }
  EXPECT_EQ(CellTipId(1, 1024), CellTipId(1, 0));  // the column keeps ten bits
  EXPECT_EQ(TipText(std::u16string(5000, u'x')).size(), kTipMaxChars);
  EXPECT_EQ(TipText(u"short"), u"short");
}

}  // namespace
}  // namespace nx::ui::main_window
