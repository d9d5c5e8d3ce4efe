/*
 * Turns calls on a list object into LVM_ messages to its control and converts the answers back.
 * Nothing is stored here, so calls need the control to exist, and each read asks it afresh. The
 * shorter overloads fill a request structure, whose mask names the valid fields, and pass it to
 * the general one. SetDispInfoText serves the other direction, when the parent is asked for a
 * text.
 */
#include "platform/ui/list_ctrl.h"

#include <algorithm>
#include <vector>

#include "platform/ui/image_list.h"

namespace {

LPARAM ItemArgument(const LVITEMW* item) { return reinterpret_cast<LPARAM>(item); }

}  // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_LISTVIEW, nullptr, style, rect, parent, id);
}

// The control puts an index past the end at the end and returns the real one: 9 in a list of 3
// columns gives 3. A negative index gives -1.
int CListCtrl::InsertColumn(int column, const LVCOLUMNW* info) {
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(info)));
}

int CListCtrl::InsertColumn(int column, LPCWSTR title, int format, int width, int subItem) {
  LVCOLUMNW info{};
  info.mask = LVCF_TEXT | LVCF_FMT;
  info.fmt = format;
  info.pszText = const_cast<LPWSTR>(title);
  // Without the mask bit the control keeps its own default, a width of 0, rather than taking -1 as
  // a width.
  if (width != -1) {
    info.mask |= LVCF_WIDTH;
    info.cx = width;
  }
  if (subItem != -1) {
    info.mask |= LVCF_SUBITEM;
    info.iSubItem = subItem;
  }
  return InsertColumn(column, &info);
}

BOOL CListCtrl::GetColumn(int column, LVCOLUMNW* info) const {
  return SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}

int CListCtrl::InsertItem(const LVITEMW* item) {
  return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, ItemArgument(item)));
}

int CListCtrl::InsertItem(int index, LPCWSTR text) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  // The cast only fits the structure, which also serves for reading; the control copies the text
  // and does not write to it.
  item.pszText = const_cast<LPWSTR>(text);
  return InsertItem(&item);
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(text);
  item.iImage = image;
  return InsertItem(&item);
}

BOOL CListCtrl::GetItem(LVITEMW* item) const { return SendMessage(LVM_GETITEMW, 0, ItemArgument(item)) ? TRUE : FALSE; }

BOOL CListCtrl::SetItem(const LVITEMW* item) { return SendMessage(LVM_SETITEMW, 0, ItemArgument(item)) ? TRUE : FALSE; }

CString CListCtrl::GetItemText(int index, int subItem) const {
  // Asked with a growing buffer: a callback text's length is known only once it is given.
  std::vector<WCHAR> buffer(256);
  for (;;) {
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    const LRESULT copied = SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), ItemArgument(&item));
    // A text that fills the buffer may have been cut, so it is asked for again. With 256 units,
    // 254 copied is accepted (255 < 256), but 255 is not, and the next try has 512. A wrong index
    // copies 0 and gives an empty string.
    if (static_cast<std::size_t>(copied) + 1 < buffer.size()) return CString(copied > 0 ? buffer.data() : u"");
    buffer.resize(buffer.size() * 2);
  }
}

// Unlike SetItem, this does not offer the change to the parent first. A null text empties the
// cell, LPSTR_TEXTCALLBACKW makes the parent supply it, and a virtual list refuses with FALSE.
BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text) {
  LVITEMW item{};
  item.iSubItem = subItem;
  item.pszText = const_cast<LPWSTR>(text);
  return SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), ItemArgument(&item)) ? TRUE : FALSE;
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  // 0 stands both for a wrong index and for an item whose data word is 0.
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = static_cast<LPARAM>(data);
  // Goes through LVM_SETITEMW, so the parent may refuse the change, which gives FALSE.
  return SetItem(&item);
}

// Only the bits in `mask` change: state LVIS_SELECTED with mask LVIS_SELECTED | LVIS_FOCUSED
// selects the item and takes the focus from it. TRUE means the index was valid, even if the parent
// refused the change.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  return SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), ItemArgument(&item)) ? TRUE : FALSE;
}

// The search begins at `start` + 1, so passing the last result back finds the next match, and -1
// begins at item 0.
int CListCtrl::FindItem(const LVFINDINFOW* find, int start) const {
  return static_cast<int>(SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(find)));
}

BOOL CListCtrl::EnsureVisible(int index, BOOL partialOk) {
  return SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk) ? TRUE : FALSE;
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
  if (rect == nullptr) return FALSE;
  // The message has no other room for the code, so it travels in `left`, which the control reads
  // before it overwrites the rectangle. After a failure `left` still holds the code.
  rect->left = static_cast<LONG>(code);
  return SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)) ? TRUE : FALSE;
}

// `compare` gets the items' data words, not their indexes, so these must be set before sorting.
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData) {
  return SendMessage(LVM_SORTITEMS, sortData, reinterpret_cast<LPARAM>(compare)) ? TRUE : FALSE;
}

HIMAGELIST CListCtrl::SetImageList(CImageList* images, int which) {
  // Null takes the image list away from the control.
  const HIMAGELIST handle = images ? images->GetSafeHandle() : nullptr;
  return reinterpret_cast<HIMAGELIST>(
      SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(handle)));
}

namespace nx::ui {

void SetDispInfoText(LVITEMW& item, const CString& text) {
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  // One unit is kept for the terminator: with room for 5, a text of 7 is cut to 4 and the zero
  // goes to index 4.
  const int length = std::min(text.GetLength(), item.cchTextMax - 1);
  std::copy_n(static_cast<const WCHAR*>(text), length, item.pszText);
  item.pszText[length] = 0;
}

}  // namespace nx::ui
