/*
 * Sets up a report list that stores no texts and answers its requests for them. Notifications come
 * back through OnChildNotify: a request for text goes to CellText, others to OnListNotify and, if
 * that declines, to CListView.
 */
#include "tools/opctarvel/app/virtual_list_view.h"

#include "platform/ui/list_view_messages.h"
#include "tools/opctarvel/app/client_texts.h"

namespace nx::opctarvel {

BOOL CVirtualListView::CreateList(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                                  std::span<const Column> columns) {
  // With LVS_OWNERDATA the list holds only a row count, so a derived view sets that count and
  // keeps the rows itself.
  const DWORD listStyle = LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | WS_BORDER;
  if (!CListView::Create(className, text, style | listStyle, rect, parent, id)) return FALSE;
  CListCtrl& list = GetListCtrl();
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    list.InsertColumn(static_cast<int>(i), Text(columns[i].header), LVCFMT_LEFT, columns[i].width);
  }
  return TRUE;
}

BOOL CVirtualListView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CListView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->code == LVN_GETDISPINFOW) {
    // iItem is the row and iSubItem the column, both counted from 0.
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
    nx::ui::SetDispInfoText(item, CellText(item.iItem, item.iSubItem));
    return TRUE;
  }
  if (OnListNotify(header)) return TRUE;
  return CListView::OnChildNotify(message, wParam, lParam, result);
}

}  // namespace nx::opctarvel
