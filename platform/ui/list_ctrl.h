// The object of a list-view control (report view): columns, items with texts, images, data
// words and states, sorting by a compare function. Like the other control objects, each
// operation is a message to the control, whose state lives in the control; notifications
// (LVN_ITEMCHANGED, NM_DBLCLK, ...) go to the parent as WM_NOTIFY, and a derived list can
// take them first by overriding OnChildNotify.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/window.h"

class CImageList;

class CListCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Columns.
  int InsertColumn(int column, const LVCOLUMNW* info);
  // A column with that title, format and width (-1: none given) showing `subItem` (-1: the
  // column's own index).
  int InsertColumn(int column, LPCWSTR title, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column) { return SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column)) ? TRUE : FALSE; }
  BOOL GetColumn(int column, LVCOLUMNW* info) const;
  int GetColumnWidth(int column) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
  }
  BOOL SetColumnWidth(int column, int width) {
    return SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width) ? TRUE : FALSE;
  }

  // Items.
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  // Room for `count` items, so that adding them one by one need not grow the list; the
  // number of rows of a virtual list (LVS_OWNERDATA), whose texts the parent gives.
  void SetItemCount(int count) { SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count)); }
  int InsertItem(const LVITEMW* item);
  int InsertItem(int index, LPCWSTR text);
  int InsertItem(int index, LPCWSTR text, int image);
  BOOL DeleteItem(int index) { return SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index)) ? TRUE : FALSE; }
  BOOL DeleteAllItems() { return SendMessage(LVM_DELETEALLITEMS) ? TRUE : FALSE; }
  BOOL GetItem(LVITEMW* item) const;
  BOOL SetItem(const LVITEMW* item);
  // The whole text of a sub-item, however long, a callback text included.
  CString GetItemText(int index, int subItem) const;
  BOOL SetItemText(int index, int subItem, LPCWSTR text);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  UINT GetItemState(int index, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
  }
  // Index -1: every item.
  BOOL SetItemState(int index, UINT state, UINT mask);
  // The check box of an item (LVS_EX_CHECKBOXES).
  BOOL GetCheck(int index) const { return (GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) == 2 ? TRUE : FALSE; }
  BOOL SetCheck(int index, BOOL check = TRUE) {
    return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
  }
  // The next item after `start` (-1: from the first) with all the LVNI_ states of `flags`.
  int GetNextItem(int start, UINT flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), static_cast<LPARAM>(flags)));
  }
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  // LVFI_PARAM: the next item after `start` whose data word is `find->lParam`; -1 when none.
  int FindItem(const LVFINDINFOW* find, int start = -1) const;
  BOOL EnsureVisible(int index, BOOL partialOk);
  // The first row shown, and how many whole rows the list shows at once.
  int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
  // The item's bounds in client coordinates (`code` LVIR_BOUNDS: the row across all columns).
  BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
  // Orders the items by `compare` on their data words, `sortData` passed along.
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData);

  // Styles and images.
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  DWORD SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
  }
  // The handle shown before.
  HIMAGELIST SetImageList(CImageList* images, int which);
  HIMAGELIST GetImageList(int which) const {
    return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which)));
  }
};

namespace nx::ui {

// Answers a list view's request for a cell's text (LVN_GETDISPINFOW): copies `text` into the
// item's buffer, cut to its size, when the request asks for text.
void SetDispInfoText(LVITEMW& item, const CString& text);

}  // namespace nx::ui
