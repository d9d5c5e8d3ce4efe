/*
 * Shows the selected event's lines in a list that stores no text itself. A timer compares the
 * selection and line count with what is shown and updates the list on a difference; the list then
 * requests each visible line's text through a notification, answered from the capture.
 */
#include "server/ui/opc_diagnostics/detail_view.h"

#include "server/ui/opc_diagnostics/event_view.h"
#include "server/ui/opc_diagnostics/window_ids.h"
#include "server/ui/opc_diagnostics/window_text.h"

namespace nx::opcdiagui {

BOOL COpcDiagnosticsDetailView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent,
                                       UINT id) {
  // With LVS_OWNERDATA the list knows only its row count and asks for texts when drawing.
  const DWORD listStyle = LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  if (!CListView::Create(className, text, style | listStyle, rect, parent, id)) return FALSE;
  CRect client;
  GetClientRect(&client);
  CListCtrl& list = GetListCtrl();
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  list.InsertColumn(0, WindowText(kDetailHeader).c_str(), LVCFMT_LEFT, client.Width());
  SetTimer(kRefreshTimer, kRefreshMs);
  return TRUE;
}

void COpcDiagnosticsDetailView::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) {
    Refresh();
    return;
  }
  CListView::OnTimer(id);
}

void COpcDiagnosticsDetailView::Refresh() {
  const int event = m_events != nullptr ? m_events->GetSelectedEvent() : -1;
  const int count = event < 0 ? 0 : static_cast<int>(m_capture.GetEventLineCount(event));
  CListCtrl& list = GetListCtrl();
  // Most ticks end here, which spares a repaint four times a second; a changed line count for the
  // same event still gets through.
  if (event == m_event && count == list.GetItemCount()) return;
  // Index -1 addresses all rows, so a row selected in the previous event does not stay selected in
  // the new one.
  if (event != m_event) list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  m_event = event;
  list.SetItemCount(count);
  Invalidate();
}

int COpcDiagnosticsDetailView::GetSelectedLine() const { return GetListCtrl().GetNextItem(-1, LVNI_SELECTED); }

void COpcDiagnosticsDetailView::SelectLine(int line) {
  CListCtrl& list = GetListCtrl();
  list.SetItemState(-1, 0, LVIS_SELECTED);
  if (line < 0) return;
  list.SetItemState(line, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.EnsureVisible(line, FALSE);
}

BOOL COpcDiagnosticsDetailView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (message == WM_NOTIFY && header != nullptr && header->code == LVN_GETDISPINFOW) {
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
    if (item.mask & LVIF_TEXT) {
      m_text.clear();
      m_capture.GetEventLine(m_event, item.iItem, m_text);
      // The list reads this pointer after the handler has returned, so the text lives in a member
      // and not in a local variable.
      item.pszText = m_text.data();
    }
    if (result != nullptr) *result = 0;
    return TRUE;
  }
  return CListView::OnChildNotify(message, wParam, lParam, result);
}

}  // namespace nx::opcdiagui
