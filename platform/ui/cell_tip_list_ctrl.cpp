/*
 * Makes each cell of a report list a separate tooltip target. The hit test packs the cell's row
 * and column into a tool ID and asks for the text by callback; the text request then unpacks that
 * ID and copies the cell's text into the shared buffer. Both sides must use the same packing.
 */
#include "platform/ui/cell_tip_list_ctrl.h"

#include <algorithm>

#include "platform/ui/control_messages.h"

namespace {

// The text of the tip shown.
char16_t g_tipText[CCellTipListCtrl::kMaxCellTip + 1];

}  // namespace

void CCellTipListCtrl::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  EnableToolTips(TRUE);
}

INT_PTR CCellTipListCtrl::OnToolHitTest(CPoint point, TOOLINFOW* info) const {
  if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return -1;
  const int top = GetTopIndex();
  // The row after the last full one is included, because it may be partly visible.
  const int last = std::min(top + GetCountPerPage(), GetItemCount() - 1);
  for (int row = top; row <= last; ++row) {
    CRect bounds;
    if (!GetItemRect(row, &bounds, LVIR_BOUNDS) || !bounds.PtInRect(point)) continue;
    int left = bounds.left;
    for (int column = 0; column < kColumnsPerRow; ++column) {
      LVCOLUMNW about{};
      about.mask = LVCF_WIDTH;
      if (!GetColumn(column, &about)) break;
      const int right = left + about.cx;
      if (point.x >= left && point.x < right) {
        CRect client;
        GetClientRect(&client);
        info->hwnd = m_hWnd;
        // Row 2, column 3 gives 2 * 1024 + 3 + 1 = 2052; OnNotify takes off the 1 and gets 2 and 3
        // back from the quotient and remainder.
        info->uId = static_cast<UINT_PTR>(row * kColumnsPerRow + column + 1);
        info->lpszText = LPSTR_TEXTCALLBACKW;
        // A column that runs past the window's right edge is clipped to its visible part.
        info->rect = CRect(left, bounds.top, std::min<LONG>(right, client.right), bounds.bottom);
        return static_cast<INT_PTR>(info->uId);
      }
      left = right;
    }
    return -1;
  }
  return -1;
}

BOOL CCellTipListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* ask = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  if (ask == nullptr || ask->hdr.code != TTN_NEEDTEXTW) return CListCtrl::OnNotify(wParam, lParam, result);
  const UINT_PTR id = ask->hdr.idFrom;
  if (id == 0) return FALSE;
  const int row = static_cast<int>((id - 1) / kColumnsPerRow);
  const int column = static_cast<int>((id - 1) % kColumnsPerRow);
  const CString text = GetItemText(row, column);
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), kMaxCellTip);
  std::copy_n(static_cast<const WCHAR*>(text), length, g_tipText);
  g_tipText[length] = 0;
  ::SendMessageW(ask->hdr.hwndFrom, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
  // The tooltip gets a pointer, so the text has to be in storage that outlasts this call.
  ask->lpszText = g_tipText;
  *result = 0;
  return TRUE;
}
