// Tree-view controls: items under items, each with a text (or one asked of the parent), two
// images, a data word and a state (selected, expanded, bold, a check box's state image).
// One item at most is selected (the caret); a change of selection is offered to the parent
// first (TVN_SELCHANGING, which may refuse it) and told after (TVN_SELCHANGED), as is an
// expansion (TVN_ITEMEXPANDING, TVN_ITEMEXPANDED; TVM_EXPAND tells only the first expansion
// of an item, a user's every one). Deleting an item tells the parent TVN_DELETEITEM for it
// and every item below it, deepest first. Arrow keys move the selection among the visible
// items and expand or collapse them. A press on an item followed by a move with the left
// button held tells the parent TVN_BEGINDRAGW (drag_start.h).
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/text/compare.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/drag_start.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/tree_items.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

using Node = TreeItems::Node;

constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);

bool TextBefore(const Node& a, const Node& b) { return text::CompareNoCase(a.text, b.text) < 0; }

class TreeViewClass final : public WindowClass, public ClickableTreeView {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    const auto item = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
      case TVM_INSERTITEMW:
        return lParam ? reinterpret_cast<LRESULT>(Insert(window, *reinterpret_cast<const TVINSERTSTRUCTW*>(lParam)))
                      : 0;
      case TVM_DELETEITEM:
        return Delete(window, item) ? TRUE : FALSE;
      case TVM_EXPAND:
        return Expand(window, item, static_cast<UINT>(wParam), false) ? TRUE : FALSE;
      case TVM_GETCOUNT:
        return m_items.Count();
      case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(NextItem(item, static_cast<UINT>(wParam)));
      case TVM_SELECTITEM:
        return SelectItem(window, item, static_cast<UINT>(wParam)) ? TRUE : FALSE;
      case TVM_GETITEMW:
        return lParam ? GetItem(window, *reinterpret_cast<TVITEMW*>(lParam)) : FALSE;
      case TVM_SETITEMW:
        return lParam ? SetItem(window, *reinterpret_cast<const TVITEMW*>(lParam)) : FALSE;
      case TVM_GETITEMSTATE: {
        const Node* node = m_items.Find(reinterpret_cast<HTREEITEM>(wParam));
        return node ? static_cast<LRESULT>(node->state & static_cast<UINT>(lParam)) : 0;
      }
      case TVM_SORTCHILDREN:
        m_items.SortChildren(item, TextBefore);
        Changed(window);
        return TRUE;
      case TVM_SORTCHILDRENCB:
        return lParam ? SortByCallback(window, *reinterpret_cast<const TVSORTCB*>(lParam)) : FALSE;
      case TVM_ENSUREVISIBLE:
        return EnsureVisible(window, item) ? TRUE : FALSE;
      case TVM_SETIMAGELIST:
        if (wParam >= m_imageLists.size()) return 0;
        Changed(window);
        return reinterpret_cast<LRESULT>(std::exchange(m_imageLists[wParam], reinterpret_cast<HIMAGELIST>(lParam)));
      case TVM_HITTEST:
        return lParam ? reinterpret_cast<LRESULT>(HitTest(window, *reinterpret_cast<TVHITTESTINFO*>(lParam))) : 0;
      case TVM_GETITEMRECT:
        return lParam ? ItemRect(window, wParam != 0, *reinterpret_cast<RECT*>(lParam)) : FALSE;
      case TVM_GETIMAGELIST:
        return wParam < m_imageLists.size() ? reinterpret_cast<LRESULT>(m_imageLists[wParam]) : 0;
      case WM_KEYDOWN:
        Key(window, wParam);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_MOUSEMOVE:
      case WM_LBUTTONUP:
        m_dragStart.Track(
            window.handle, message, wParam, lParam, [&](POINT point) { return DraggableAt(window, point); },
            [&](HTREEITEM item, POINT from) { BeginDrag(window, item, from); });
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_DESTROY:
        Delete(window, TVI_ROOT);
        return 0;
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  bool ClickItem(WindowRecord& window, HTREEITEM item, UINT button, bool doubleClick) override {
    if (button == NM_RCLICK) {
      RightClick(window, item);
      return true;
    }
    if (!m_items.Find(item)) return false;
    Select(window, item, TVC_BYMOUSE);
    NMHDR notice{};
    NotifyParentOf(window, button, notice);
    if (doubleClick && m_items.Find(item)) {
      NotifyParentOf(window, NM_DBLCLK, notice);
      if (m_items.Find(item)) Expand(window, item, TVE_TOGGLE, true);
    }
    return true;
  }

  // While the parent hears NM_RCLICK the item under the pointer (if any) is drop-highlighted,
  // so that the parent can tell what was clicked.
  void RightClick(WindowRecord& window, HTREEITEM item) {
    const HTREEITEM before = m_dropTarget;
    SelectItem(window, m_items.Find(item) ? item : nullptr, TVGN_DROPHILITE);
    NMHDR notice{};
    const LRESULT answer = NotifyParentOf(window, NM_RCLICK, notice);
    SelectItem(window, m_items.Find(before) ? before : nullptr, TVGN_DROPHILITE);
    if (answer != 0) return;
    // Unless the parent took the click, the tree asks for its context menu, at the middle of
    // the item's label (the bottom of the client area off the items).
    CRect rect;
    GetClientRect(window.handle, &rect);
    POINT point{std::min<LONG>(10, rect.right), rect.bottom - 1};
    // The item whose rectangle is asked, in the rectangle's place as the message takes it.
    std::memcpy(static_cast<RECT*>(&rect), &item, sizeof item);
    if (m_items.Find(item) && ItemRect(window, true, rect)) point = rect.CenterPoint();
    SendContextMenu(window.handle, point);
  }

  // The item a press at the point may drag.
  std::optional<HTREEITEM> DraggableAt(const WindowRecord& window, POINT point) const {
    TVHITTESTINFO info{point, 0, nullptr};
    HitTest(window, info);
    if (info.hItem == nullptr || (info.flags & TVHT_ONITEM) == 0) return std::nullopt;
    return info.hItem;
  }

  void BeginDrag(const WindowRecord& window, HTREEITEM item, POINT from) {
    if (!m_items.Find(item)) return;  // deleted since the press
    NMTREEVIEWW notice{};
    notice.itemNew = Describe(item);
    notice.ptDrag = from;
    NotifyParentOf(window, TVN_BEGINDRAGW, notice.hdr);
  }

  bool ClickCheckBox(WindowRecord& window, HTREEITEM item) override {
    Node* node = m_items.Find(item);
    if (!node || !(window.style & TVS_CHECKBOXES)) return false;
    node->state = (node->state & ~TVIS_STATEIMAGEMASK) |
                  ((node->state & TVIS_STATEIMAGEMASK) == kChecked ? kUnchecked : kChecked);
    Changed(window);
    NMHDR notice{};
    NotifyParentOf(window, NM_CLICK, notice);
    return true;
  }

  bool ClickButton(WindowRecord& window, HTREEITEM item) override {
    if (!m_items.HasChildren(item)) return false;
    Expand(window, item, TVE_TOGGLE, true);  // the parent may refuse; the click happened
    return true;
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CTreeCtrl>(); }

 private:
  static void Changed(const WindowRecord& window) { MarkWindowChanged(window.handle, kWindowState); }

  TVITEMW Describe(HTREEITEM item) const {
    TVITEMW described{};
    described.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    described.hItem = item;
    if (const Node* node = m_items.Find(item)) {
      described.state = node->state;
      described.lParam = node->data;
    }
    return described;
  }

  LRESULT NotifyTree(const WindowRecord& window, UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem) {
    NMTREEVIEWW notice{};
    notice.action = action;
    notice.itemOld = Describe(oldItem);
    notice.itemNew = Describe(newItem);
    return NotifyParentOf(window, code, notice.hdr);
  }

  HTREEITEM Insert(const WindowRecord& window, const TVINSERTSTRUCTW& request) {
    const TVITEMW& given = request.item;
    Node node;
    if (given.mask & TVIF_TEXT) {
      node.textCallback = given.pszText == LPSTR_TEXTCALLBACKW;
      node.text = node.textCallback || !given.pszText ? u"" : given.pszText;
    }
    if (given.mask & TVIF_IMAGE) node.image = given.iImage;
    if (given.mask & TVIF_SELECTEDIMAGE) node.selectedImage = given.iSelectedImage;
    if (given.mask & TVIF_PARAM) node.data = given.lParam;
    if (given.mask & TVIF_CHILDREN) node.childrenFlag = given.cChildren;
    if (given.mask & TVIF_STATE) node.state = given.state & given.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDEDONCE);
    // With check boxes every item starts with an unchecked box.
    if ((window.style & TVS_CHECKBOXES) && !(node.state & TVIS_STATEIMAGEMASK)) node.state |= kUnchecked;
    const HTREEITEM item = m_items.Insert(request.hParent, request.hInsertAfter, std::move(node), TextBefore);
    if (item) Changed(window);
    return item;
  }

  bool Delete(WindowRecord& window, HTREEITEM item) {
    std::vector<HTREEITEM> doomed;
    if (!item || item == TVI_ROOT) {
      for (HTREEITEM top = m_items.Next(nullptr, TVGN_ROOT); top; top = m_items.Next(top, TVGN_NEXT)) {
        std::vector<HTREEITEM> below = m_items.Subtree(top);
        doomed.insert(doomed.end(), below.begin(), below.end());
      }
    } else {
      doomed = m_items.Subtree(item);
      if (doomed.empty()) return false;
    }
    if (std::find(doomed.begin(), doomed.end(), m_selection) != doomed.end()) {
      const HTREEITEM old = std::exchange(m_selection, nullptr);
      NotifyTree(window, TVN_SELCHANGEDW, TVC_UNKNOWN, old, nullptr);
    }
    for (HTREEITEM each : doomed) {
      NMTREEVIEWW notice{};
      notice.itemOld = Describe(each);
      NotifyParentOf(window, TVN_DELETEITEMW, notice.hdr);
    }
    m_items.Erase(doomed);
    if (!doomed.empty()) Changed(window);
    return true;
  }

  // `byUser`: a click or key, which tells the parent every time.
  bool Expand(WindowRecord& window, HTREEITEM item, UINT action, bool byUser) {
    Node* node = m_items.Find(item);
    if (!node || !m_items.HasChildren(item)) return false;
    const bool expanded = (node->state & TVIS_EXPANDED) != 0;
    UINT what = action & TVE_TOGGLE;
    if (what == TVE_TOGGLE) what = expanded ? TVE_COLLAPSE : TVE_EXPAND;
    if (what == TVE_COLLAPSE && !expanded) return false;
    if (what == TVE_EXPAND && expanded) return true;
    const bool tell = byUser || !(node->state & TVIS_EXPANDEDONCE);
    if (tell && NotifyTree(window, TVN_ITEMEXPANDINGW, what, nullptr, item)) return false;
    node = m_items.Find(item);  // the parent may have changed the tree
    if (!node) return false;
    if (what == TVE_EXPAND) {
      node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
      node->state &= ~TVIS_EXPANDED;
      if (action & TVE_COLLAPSERESET) node->state &= ~TVIS_EXPANDEDONCE;
    }
    Changed(window);
    if (tell) NotifyTree(window, TVN_ITEMEXPANDEDW, what, nullptr, item);
    return true;
  }

  HTREEITEM NextItem(HTREEITEM item, UINT code) const {
    if (code == TVGN_CARET) return m_selection;
    if (code == TVGN_DROPHILITE) return m_dropTarget;
    return m_items.Next(item, code);
  }

  bool SelectItem(WindowRecord& window, HTREEITEM item, UINT code) {
    if (item && !m_items.Find(item)) return false;
    switch (code) {
      case TVGN_CARET:
        return Select(window, item, TVC_UNKNOWN);
      case TVGN_DROPHILITE:
        SetBit(m_dropTarget, false, TVIS_DROPHILITED);
        m_dropTarget = item;
        SetBit(m_dropTarget, true, TVIS_DROPHILITED);
        Changed(window);
        return true;
      case TVGN_FIRSTVISIBLE:
        return EnsureVisible(window, item);
      default:
        return false;
    }
  }

  void SetBit(HTREEITEM item, bool on, UINT bit) {
    if (Node* node = m_items.Find(item)) node->state = on ? node->state | bit : node->state & ~bit;
  }

  bool Select(WindowRecord& window, HTREEITEM item, UINT cause) {
    if (item == m_selection) return true;
    if (NotifyTree(window, TVN_SELCHANGINGW, cause, m_selection, item)) return false;
    if (item && !m_items.Find(item)) return false;  // deleted meanwhile
    SetBit(m_selection, false, TVIS_SELECTED);
    const HTREEITEM old = std::exchange(m_selection, item);
    SetBit(m_selection, true, TVIS_SELECTED);
    Changed(window);
    EnsureVisible(window, item);
    NotifyTree(window, TVN_SELCHANGEDW, cause, old, item);
    return true;
  }

  // The shown row of an item (counted from the first top item) and its level; -1 when it is
  // not shown.
  std::pair<int, int> RowOf(HTREEITEM item) const {
    int row = 0;
    for (HTREEITEM shown = m_items.Next(nullptr, TVGN_ROOT); shown; shown = m_items.Next(shown, TVGN_NEXTVISIBLE)) {
      if (shown == item) {
        int level = 0;
        for (const Node* node = m_items.Find(item); node && node->parent; node = m_items.Find(node->parent)) ++level;
        return {row, level};
      }
      ++row;
    }
    return {-1, 0};
  }

  static CRect ClientOf(const WindowRecord& window) {
    CRect client;
    GetClientRect(window.handle, &client);
    return client;
  }

  BOOL ItemRect(const WindowRecord& window, bool textOnly, RECT& rect) const {
    const auto item = *reinterpret_cast<const HTREEITEM*>(&rect);
    const auto [row, level] = RowOf(item);
    if (row < 0) return FALSE;
    const CRect client = ClientOf(window);
    const int left = textOnly ? level * kTreeIndent + kTreeButtonWidth : 0;
    rect = {left, row * kTreeRowHeight, std::max(left, static_cast<int>(client.right)), (row + 1) * kTreeRowHeight};
    return TRUE;
  }

  HTREEITEM HitTest(const WindowRecord& window, TVHITTESTINFO& info) const {
    const CRect client = ClientOf(window);
    info.hItem = nullptr;
    info.flags = 0;
    if (info.pt.x < client.left) info.flags |= TVHT_TOLEFT;
    if (info.pt.x >= client.right) info.flags |= TVHT_TORIGHT;
    if (info.pt.y < client.top) info.flags |= TVHT_ABOVE;
    if (info.pt.y >= client.bottom) info.flags |= TVHT_BELOW;
    if (info.flags != 0) return nullptr;
    int row = info.pt.y / kTreeRowHeight;
    HTREEITEM item = m_items.Next(nullptr, TVGN_ROOT);
    while (item && row-- > 0) item = m_items.Next(item, TVGN_NEXTVISIBLE);
    if (!item) {
      info.flags = TVHT_NOWHERE;
      return nullptr;
    }
    const int indent = RowOf(item).second * kTreeIndent;
    info.flags = info.pt.x < indent                      ? TVHT_ONITEMINDENT
                 : info.pt.x < indent + kTreeButtonWidth ? TVHT_ONITEMBUTTON
                                                         : TVHT_ONITEMLABEL;
    info.hItem = item;
    return item;
  }

  // Expands every item above it.
  bool EnsureVisible(WindowRecord& window, HTREEITEM item) {
    const Node* node = m_items.Find(item);
    if (!node) return false;
    for (HTREEITEM up = node->parent; up; up = m_items.Find(up) ? m_items.Find(up)->parent : nullptr) {
      Expand(window, up, TVE_EXPAND, false);
    }
    return true;
  }

  BOOL GetItem(const WindowRecord& window, TVITEMW& request) {
    const Node* node = m_items.Find(request.hItem);
    if (!node) return FALSE;
    if (request.mask & TVIF_TEXT) {
      std::u16string text = node->text;
      if (node->textCallback) {
        std::vector<WCHAR> buffer(static_cast<std::size_t>(std::max(request.cchTextMax, 1)), 0);
        NMTVDISPINFOW info{};
        info.item = Describe(request.hItem);
        info.item.mask = TVIF_TEXT;
        info.item.pszText = buffer.data();
        info.item.cchTextMax = request.cchTextMax;
        NotifyParentOf(window, TVN_GETDISPINFOW, info.hdr);
        text = info.item.pszText ? info.item.pszText : u"";
        node = m_items.Find(request.hItem);  // the parent may have changed the tree
        if (!node) return FALSE;
      }
      CopyText(text, request.pszText, request.cchTextMax);
    }
    if (request.mask & TVIF_IMAGE) request.iImage = node->image;
    if (request.mask & TVIF_SELECTEDIMAGE) request.iSelectedImage = node->selectedImage;
    if (request.mask & TVIF_PARAM) request.lParam = node->data;
    if (request.mask & TVIF_STATE) request.state = node->state & request.stateMask;
    if (request.mask & TVIF_CHILDREN) {
      request.cChildren = node->childrenFlag != 0 ? node->childrenFlag : (node->children.empty() ? 0 : 1);
    }
    return TRUE;
  }

  BOOL SetItem(const WindowRecord& window, const TVITEMW& request) {
    Node* node = m_items.Find(request.hItem);
    if (!node) return FALSE;
    if (request.mask & TVIF_TEXT) {
      node->textCallback = request.pszText == LPSTR_TEXTCALLBACKW;
      node->text = node->textCallback || !request.pszText ? u"" : request.pszText;
    }
    if (request.mask & TVIF_IMAGE) node->image = request.iImage;
    if (request.mask & TVIF_SELECTEDIMAGE) node->selectedImage = request.iSelectedImage;
    if (request.mask & TVIF_PARAM) node->data = request.lParam;
    if (request.mask & TVIF_CHILDREN) node->childrenFlag = request.cChildren;
    if (request.mask & TVIF_STATE) {
      // Expansion goes through its own message. The selected state may be given to any item,
      // as trees that select several items do; the current item (the caret) stays.
      const UINT mask = request.stateMask & ~(TVIS_EXPANDED | TVIS_EXPANDEDONCE);
      node->state = (node->state & ~mask) | (request.state & mask);
    }
    Changed(window);
    return TRUE;
  }

  BOOL SortByCallback(const WindowRecord& window, const TVSORTCB& sort) {
    if (!sort.lpfnCompare) return FALSE;
    m_items.SortChildren(
        sort.hParent, [&](const Node& a, const Node& b) { return sort.lpfnCompare(a.data, b.data, sort.lParam) < 0; });
    Changed(window);
    return TRUE;
  }

  void Key(WindowRecord& window, WPARAM key) {
    const HTREEITEM at = m_selection ? m_selection : m_items.Next(nullptr, TVGN_ROOT);
    if (!at) return;
    switch (key) {
      case VK_DOWN:
        if (HTREEITEM next = m_selection ? m_items.Next(at, TVGN_NEXTVISIBLE) : at)
          Select(window, next, TVC_BYKEYBOARD);
        break;
      case VK_UP:
        if (HTREEITEM previous = m_items.Next(at, TVGN_PREVIOUSVISIBLE)) Select(window, previous, TVC_BYKEYBOARD);
        break;
      case VK_RIGHT:
        if (!(m_items.Find(at)->state & TVIS_EXPANDED)) {
          Expand(window, at, TVE_EXPAND, true);
        } else if (HTREEITEM child = m_items.Next(at, TVGN_CHILD)) {
          Select(window, child, TVC_BYKEYBOARD);
        }
        break;
      case VK_LEFT:
        if (m_items.Find(at)->state & TVIS_EXPANDED) {
          Expand(window, at, TVE_COLLAPSE, true);
        } else if (HTREEITEM parent = m_items.Next(at, TVGN_PARENT)) {
          Select(window, parent, TVC_BYKEYBOARD);
        }
        break;
      default:
        break;
    }
  }

  TreeItems m_items;
  HTREEITEM m_selection = nullptr;
  HTREEITEM m_dropTarget = nullptr;
  DragStart<HTREEITEM> m_dragStart;
  std::array<HIMAGELIST, 3> m_imageLists{};  // TVSIL_NORMAL, (unused), TVSIL_STATE
};

ClickableTreeView* TreeViewOf(HWND tree, std::shared_ptr<WindowRecord>& record) {
  record = FindWindowRecord(tree);
  return record ? dynamic_cast<ClickableTreeView*>(record->behaviour.get()) : nullptr;
}

}  // namespace

std::unique_ptr<WindowClass> MakeTreeViewClass() { return std::make_unique<TreeViewClass>(); }

bool ClickTreeViewItem(HWND tree, HTREEITEM item, UINT button, bool doubleClick) {
  std::shared_ptr<WindowRecord> record;
  ClickableTreeView* view = TreeViewOf(tree, record);
  return view && view->ClickItem(*record, item, button, doubleClick);
}

bool ClickTreeViewCheckBox(HWND tree, HTREEITEM item) {
  std::shared_ptr<WindowRecord> record;
  ClickableTreeView* view = TreeViewOf(tree, record);
  return view && view->ClickCheckBox(*record, item);
}

bool ClickTreeViewButton(HWND tree, HTREEITEM item) {
  std::shared_ptr<WindowRecord> record;
  ClickableTreeView* view = TreeViewOf(tree, record);
  return view && view->ClickButton(*record, item);
}

}  // namespace nx::ui
