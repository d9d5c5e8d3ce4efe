// Tips for cells of a report list whose text does not fit: the cell under the mouse gets a
// tip with its full text when the text is at least the cell's width less 20 pixels wide.
// A tip's ID names its cell: row × 1024 + (column & 0x3FF) + 1, so 0 is never a cell.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/win/types.h"

namespace nx::ui::main_window {

// Where the visible cells of a list stand, in client coordinates.
struct CellLayout {
  int topRow = 0;       // the first visible row
  int visibleRows = 0;  // rows per page
  int rowCount = 0;     // rows of the list
  int firstRowTop = 0;  // the top of the first visible row
  int rowHeight = 0;
  std::vector<int> columnWidths;
  int clientRight = 0;
};

struct CellTip {
  UINT_PTR id;
  CRect rect;  // the cell, cut at the client area's right edge
};

inline constexpr int kTipMargin = 20;
inline constexpr std::size_t kTipMaxChars = 4095;

UINT_PTR CellTipId(int row, int column);
int CellTipRow(UINT_PTR id);
int CellTipColumn(UINT_PTR id);

// The tip of the cell at the point, or none: no cell there, or its text (`textWidth` of the
// row and column) is narrower than the cell less kTipMargin.
std::optional<CellTip> FindCellTip(const CellLayout& layout, POINT point,
                                   const std::function<int(int row, int column)>& textWidth);

// The text a tip shows: the cell's text, cut to kTipMaxChars characters.
std::u16string TipText(std::u16string_view cellText);

}  // namespace nx::ui::main_window
