#include "drivers/kit/pages/browse_tree.h"

#include <new>
#include <utility>

#include "platform/ui/keyboard.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/window_messages.h"

namespace nx::kit::pages {
namespace {

bool KeyHeld(int key) { return GetKeyState(key) < 0; }

}  // namespace

CBrowseTreeCtrl::~CBrowseTreeCtrl() = default;

HTREEITEM CBrowseTreeCtrl::InsertItemWithData(HTREEITEM parent, void* object, ItemKind kind) {
  auto pair = std::unique_ptr<ItemData>(new (std::nothrow) ItemData{kind, object});
  if (pair == nullptr) return nullptr;
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_SORT;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  insert.item.lParam = reinterpret_cast<LPARAM>(pair.get());
  // In the map first: the owner may be asked for the item's text while it is inserted.
  const ItemData* key = pair.get();
  m_pairs.emplace(key, std::move(pair));
  const HTREEITEM item = CTreeCtrl::InsertItem(&insert);
  if (item == nullptr) m_pairs.erase(key);
  return item;
}

BOOL CBrowseTreeCtrl::DeleteItem(HTREEITEM item) {
  // The item's children go with it, and their pairs too.
  for (HTREEITEM child = GetChildItem(item); child != nullptr;) {
    const HTREEITEM next = GetNextSiblingItem(child);
    DeleteItem(child);
    child = next;
  }
  if (const ItemData* pair = DataOf(item)) m_pairs.erase(pair);
  if (item == m_anchor) m_anchor = nullptr;
  return CTreeCtrl::DeleteItem(item);
}

BOOL CBrowseTreeCtrl::DeleteAllItems() {
  m_pairs.clear();
  m_anchor = nullptr;
  return CTreeCtrl::DeleteAllItems();
}

const CBrowseTreeCtrl::ItemData* CBrowseTreeCtrl::DataOf(HTREEITEM item) const {
  if (item == nullptr || item == TVI_ROOT) return nullptr;
  const auto* pair = reinterpret_cast<const ItemData*>(GetItemData(item));
  return m_pairs.contains(pair) ? pair : nullptr;
}

void* CBrowseTreeCtrl::GetItemObject(HTREEITEM item) const {
  const ItemData* pair = DataOf(item);
  return pair != nullptr ? pair->object : nullptr;
}

bool CBrowseTreeCtrl::IsLeafItem(HTREEITEM item) const {
  const ItemData* pair = DataOf(item);
  return pair != nullptr && pair->kind == ItemKind::kLeaf;
}

bool CBrowseTreeCtrl::IsSelected(HTREEITEM item) const {
  return item != nullptr && (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
}

void CBrowseTreeCtrl::MarkSelected(HTREEITEM item, bool selected) {
  if (item != nullptr) SetItemState(item, selected ? TVIS_SELECTED : 0, TVIS_SELECTED);
}

HTREEITEM CBrowseTreeCtrl::GetFirstSelectedLeaf() const {
  const HTREEITEM first = GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
  if (first == nullptr) return nullptr;
  return IsSelected(first) && IsLeafItem(first) ? first : GetNextSelectedLeaf(first);
}

HTREEITEM CBrowseTreeCtrl::GetNextSelectedLeaf(HTREEITEM item) const {
  for (HTREEITEM next = GetNextVisibleItem(item); next != nullptr; next = GetNextVisibleItem(next)) {
    if (IsSelected(next) && IsLeafItem(next)) return next;
  }
  return nullptr;
}

int CBrowseTreeCtrl::CountSelectedLeaves() const {
  int count = 0;
  for (HTREEITEM item = GetFirstSelectedLeaf(); item != nullptr; item = GetNextSelectedLeaf(item)) ++count;
  return count;
}

void CBrowseTreeCtrl::ClearSelection() {
  for (HTREEITEM item = GetNextItem(nullptr, TVGN_FIRSTVISIBLE); item != nullptr; item = GetNextVisibleItem(item)) {
    if (IsSelected(item)) MarkSelected(item, false);
  }
}

bool CBrowseTreeCtrl::SelectRange(HTREEITEM anchor, HTREEITEM item) {
  // Up to the first end met, every item loses its selected state.
  HTREEITEM first = GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
  for (; first != nullptr && first != anchor && first != item; first = GetNextVisibleItem(first)) {
    MarkSelected(first, false);
  }
  if (first == nullptr) return false;
  if (IsLeafItem(item)) SelectItem(item);
  const HTREEITEM last = first == anchor ? item : anchor;
  bool inside = true;
  for (HTREEITEM at = first; at != nullptr; at = GetNextVisibleItem(at)) {
    MarkSelected(at, inside && IsLeafItem(at));
    if (at == last) inside = false;
  }
  return true;
}

bool CBrowseTreeCtrl::OnLeftButtonDown(LPARAM lParam) {
  UINT where = 0;
  const HTREEITEM hit = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &where);
  const bool onItem = (where & TVHT_ONITEM) != 0;
  if (KeyHeld(static_cast<int>(VK_CONTROL))) {
    if (hit == nullptr) return false;
    if (IsLeafItem(hit)) {
      const bool toggled = !IsSelected(hit);
      const HTREEITEM current = GetSelectedItem();
      const bool currentIsLeaf = IsLeafItem(current);
      const bool currentWasSelected = IsSelected(current);
      if (current != nullptr && !currentIsLeaf) SelectItem(nullptr);
      if (current == hit) SelectItem(nullptr);
      MarkSelected(hit, toggled);
      if (GetSelectedItem() == nullptr) SelectItem(hit);
      if (current != nullptr && current != hit && currentIsLeaf) MarkSelected(current, currentWasSelected);
      m_anchor = nullptr;
      return true;
    }
    ClearSelection();
    m_anchor = nullptr;
  } else if (KeyHeld(static_cast<int>(VK_SHIFT))) {
    if (m_anchor == nullptr) m_anchor = GetSelectedItem();
    if (hit != nullptr && GetSelectedItem() == hit) SelectItem(nullptr);
    if (m_anchor != nullptr && hit != nullptr) {
      SelectRange(m_anchor, hit);
      return true;
    }
  } else {
    // A plain click into a multi-selection is held back once, so that the selection survives.
    if (IsLeafItem(hit) && IsSelected(hit) && !m_pendingClick && onItem && CountSelectedLeaves() > 1) {
      m_pendingClick = true;
      return true;
    }
    m_pendingClick = false;
    ClearSelection();
    m_anchor = nullptr;
    if (hit != nullptr && onItem) SelectItem(hit);
  }
  MarkSelected(hit, true);
  return false;
}

bool CBrowseTreeCtrl::OnKeyDown(WPARAM key) {
  if (key != VK_UP && key != VK_DOWN) {
    if (key >= VK_SPACE) {
      ClearSelection();
      m_anchor = nullptr;
    }
    return false;
  }
  if (!KeyHeld(static_cast<int>(VK_SHIFT))) {
    ClearSelection();
    m_anchor = nullptr;
    return false;
  }
  const HTREEITEM current = GetSelectedItem();
  if (m_anchor == nullptr) {
    m_anchor = current;
    ClearSelection();
  }
  if (current == nullptr) return true;
  const HTREEITEM next = GetNextItem(current, key == VK_UP ? TVGN_PREVIOUSVISIBLE : TVGN_NEXTVISIBLE);
  if (next == nullptr) return true;
  const bool nextWasSelected = IsSelected(next);
  if (IsLeafItem(next)) SelectItem(next);
  // Moving on extends the selection; moving back over selected items shrinks it.
  MarkSelected(current, !nextWasSelected && IsLeafItem(current));
  return true;
}

void CBrowseTreeCtrl::SelectHit(POINT point) {
  // The tree's own handling makes the clicked item the current one.
  UINT where = 0;
  const HTREEITEM hit = HitTest(point, &where);
  if (hit != nullptr && (where & TVHT_ONITEM) != 0 && GetSelectedItem() != hit) SelectItem(hit);
}

void CBrowseTreeCtrl::Click(POINT point) {
  const bool inClick = std::exchange(m_inClick, true);
  if (!OnLeftButtonDown(MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)))) SelectHit(point);
  m_inClick = inClick;
}

BOOL CBrowseTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (message != WM_NOTIFY || header == nullptr || header->code != TVN_SELCHANGINGW || m_inClick) {
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
  }
  const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
  RECT label{};
  if (change->action != TVC_BYMOUSE || change->itemNew.hItem == nullptr ||
      !GetItemRect(change->itemNew.hItem, &label, TRUE)) {
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
  }
  // The tree was told to choose the item without the button's press reaching it: the click
  // is taken here, and the tree's own choice refused.
  Click(POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2});
  if (result != nullptr) *result = TRUE;
  return TRUE;
}

LRESULT CBrowseTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      const bool inClick = std::exchange(m_inClick, true);
      LRESULT result = 0;
      if (!OnLeftButtonDown(lParam)) {
        result = CTreeCtrl::WindowProc(message, wParam, lParam);
        SelectHit(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      }
      m_inClick = inClick;
      return result;
    }
    case WM_KEYDOWN:
      if (OnKeyDown(wParam)) return 0;
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The selected items change colour with the focus.
      Invalidate();
      break;
    default:
      break;
  }
  return CTreeCtrl::WindowProc(message, wParam, lParam);
}

}  // namespace nx::kit::pages
