// The object of a tree-view control: items under items with texts, images, data words and
// states; selection, expansion and sorting. As with the other control objects, each
// operation is a message to the control, whose state lives in the control; notifications
// (TVN_SELCHANGED, TVN_ITEMEXPANDING, ...) go to the parent as WM_NOTIFY.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/window.h"

class CImageList;

class CTreeCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  HTREEITEM InsertItem(const TVINSERTSTRUCTW* insert);
  HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  // The item and everything below it; TVI_ROOT: every item.
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE.
  BOOL Expand(HTREEITEM item, UINT action);
  UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }

  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  // The item shown as a drop target (null: none).
  HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  BOOL ItemHasChildren(HTREEITEM item) const;
  // Selects the item (null: none); the parent may refuse.
  BOOL SelectItem(HTREEITEM item);
  // Shows the item as a drop target (null: none).
  BOOL SelectDropTarget(HTREEITEM item);
  BOOL EnsureVisible(HTREEITEM item);
  // The item at a point of the client area (null: none) and where on it (TVHT_ flags).
  HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const;
  // The row of a shown item, or with `textOnly` its label; FALSE for an item not shown.
  BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const;

  BOOL GetItem(TVITEMW* item) const;
  BOOL SetItem(const TVITEMW* item);
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCWSTR text);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
  // The check box of an item (TVS_CHECKBOXES): state image 2 is checked.
  BOOL GetCheck(HTREEITEM item) const { return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2 ? TRUE : FALSE; }
  BOOL SetCheck(HTREEITEM item, BOOL check = TRUE) {
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
  }

  // By text, letter case aside.
  BOOL SortChildren(HTREEITEM parent);
  BOOL SortChildrenCB(const TVSORTCB* sort);

  // The handle shown before.
  HIMAGELIST SetImageList(CImageList* images, int which);
};
