// A report list whose cells are tools: the tooltip of the cell under the pointer shows the
// cell's text, at most kMaxCellTip characters, wrapping at kTipWidth pixels. One text buffer
// serves every such list, since one tip is shown at a time.
#pragma once

#include "platform/ui/list_ctrl.h"

class CCellTipListCtrl : public CListCtrl {
 public:
  static constexpr int kMaxCellTip = 2047;
  static constexpr int kTipWidth = 300;
  // A cell's tool ID: row * kColumnsPerRow + column + 1; 0 is no cell.
  static constexpr int kColumnsPerRow = 1024;

  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;

 protected:
  // Turns the tooltips on once the list has its window.
  void PreSubclassWindow() override;
  // Answers the tooltip's text request (TTN_NEEDTEXTW) with the cell's text.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
