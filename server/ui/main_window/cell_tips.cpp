/*
 * Finds the list cell under a point and decides whether its text needs a tip, returning an ID and
 * a rectangle. The ID packs row and column into one number that CellTipRow and CellTipColumn take
 * apart again.
 */
#include "server/ui/main_window/cell_tips.h"

#include <algorithm>

namespace nx::ui::main_window {
namespace {

constexpr UINT_PTR kRowStride = 1024;
constexpr UINT_PTR kColumnMask = 0x3FF;

}  // namespace

UINT_PTR CellTipId(int row, int column) {
  // Row 2, column 3 gives 2 * 1024 + 3 + 1 = 2052; going back, 2051 / 1024 = 2 and 2051 & 0x3FF =
  // 3. Columns from 1024 up wrap around.
  return static_cast<UINT_PTR>(row) * kRowStride + (static_cast<UINT_PTR>(column) & kColumnMask) + 1;
}

int CellTipRow(UINT_PTR id) { return static_cast<int>((id - 1) / kRowStride); }

int CellTipColumn(UINT_PTR id) { return static_cast<int>((id - 1) & kColumnMask); }

std::optional<CellTip> FindCellTip(const CellLayout& layout, POINT point,
                                   const std::function<int(int row, int column)>& textWidth) {
  // Points above the first row must be caught here, since division truncates toward zero: 5 pixels
  // above a 20-pixel row would give offset 0.
  if (layout.rowHeight <= 0 || point.y < layout.firstRowTop) return std::nullopt;
  const int offset = (point.y - layout.firstRowTop) / layout.rowHeight;
  const int row = layout.topRow + offset;
  if (offset >= layout.visibleRows || row >= layout.rowCount) return std::nullopt;
  int left = 0;
  for (int column = 0; column < static_cast<int>(layout.columnWidths.size()); ++column) {
    const int width = layout.columnWidths[static_cast<std::size_t>(column)];
    if (point.x >= left && point.x < left + width) {
      // In a cell 100 wide, text of 79 gets no tip and text of 80 does.
      if (textWidth(row, column) < width - kTipMargin) return std::nullopt;
      const int top = layout.firstRowTop + offset * layout.rowHeight;
      return CellTip{CellTipId(row, column),
                     CRect(left, top, std::min(left + width, layout.clientRight), top + layout.rowHeight)};
    }
    left += width;
  }
  return std::nullopt;
}

std::u16string TipText(std::u16string_view cellText) {
  return std::u16string(cellText.substr(0, std::min(cellText.size(), kTipMaxChars)));
}

}  // namespace nx::ui::main_window
