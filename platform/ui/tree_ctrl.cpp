#include "platform/ui/tree_ctrl.h"

#include <cstring>
#include <vector>

#include "platform/ui/image_list.h"

namespace {

LPARAM ItemArgument(HTREEITEM item) { return reinterpret_cast<LPARAM>(item); }

}  // namespace

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TREEVIEW, nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCTW* insert) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTW insert{parent, after, {}};
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPWSTR>(text);
  return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTW insert{parent, after, {}};
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<LPWSTR>(text);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  return InsertItem(&insert);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) { return SendMessage(TVM_DELETEITEM, 0, ItemArgument(item)) ? TRUE : FALSE; }

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT action) {
  return SendMessage(TVM_EXPAND, action, ItemArgument(item)) ? TRUE : FALSE;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, ItemArgument(item)));
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  TVITEMW query{};
  query.mask = TVIF_CHILDREN;
  query.hItem = item;
  return GetItem(&query) && query.cChildren != 0 ? TRUE : FALSE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
  return SendMessage(TVM_SELECTITEM, TVGN_CARET, ItemArgument(item)) ? TRUE : FALSE;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM item) {
  return SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, ItemArgument(item)) ? TRUE : FALSE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
  return SendMessage(TVM_ENSUREVISIBLE, 0, ItemArgument(item)) ? TRUE : FALSE;
}

BOOL CTreeCtrl::GetItem(TVITEMW* item) const {
  return SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)) ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetItem(const TVITEMW* item) {
  return SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)) ? TRUE : FALSE;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  // Asked with a growing buffer: a text the parent supplies has no length to ask first.
  for (std::size_t size = 256;; size *= 2) {
    std::vector<WCHAR> buffer(size, 0);
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = buffer.data();
    query.cchTextMax = static_cast<int>(size);
    if (!GetItem(&query)) return CString();
    if (std::char_traits<WCHAR>::length(buffer.data()) + 1 < size) return CString(buffer.data());
  }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text) {
  TVITEMW change{};
  change.mask = TVIF_TEXT;
  change.hItem = item;
  change.pszText = const_cast<LPWSTR>(text);
  return SetItem(&change);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEMW query{};
  query.mask = TVIF_PARAM;
  query.hItem = item;
  return GetItem(&query) ? static_cast<DWORD_PTR>(query.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TVITEMW change{};
  change.mask = TVIF_PARAM;
  change.hItem = item;
  change.lParam = static_cast<LPARAM>(data);
  return SetItem(&change);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), static_cast<LPARAM>(mask)));
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  TVITEMW change{};
  change.mask = TVIF_STATE;
  change.hItem = item;
  change.state = state;
  change.stateMask = mask;
  return SetItem(&change);
}

BOOL CTreeCtrl::SortChildren(HTREEITEM parent) {
  return SendMessage(TVM_SORTCHILDREN, 0, ItemArgument(parent)) ? TRUE : FALSE;
}

BOOL CTreeCtrl::SortChildrenCB(const TVSORTCB* sort) {
  return SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort)) ? TRUE : FALSE;
}

HIMAGELIST CTreeCtrl::SetImageList(CImageList* images, int which) {
  return reinterpret_cast<HIMAGELIST>(
      SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(which),
                  reinterpret_cast<LPARAM>(images ? images->GetSafeHandle() : nullptr)));
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const {
  TVHITTESTINFO info{point, 0, nullptr};
  SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  if (flags) *flags = info.flags;
  return info.hItem;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const {
  if (!rect) return FALSE;
  std::memcpy(rect, &item, sizeof item);  // the message takes the item in the rectangle's place
  return SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)) ? TRUE : FALSE;
}
