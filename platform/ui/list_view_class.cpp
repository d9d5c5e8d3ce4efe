// List-view controls in report view: columns (format, width, title, sub-item) and items, each
// with a text per sub-item, an image, a data word and a state (selected, focused, a check
// box's state image). A text or image given as a callback is asked of the parent
// (LVN_GETDISPINFOW) whenever it is read; in a virtual list (LVS_OWNERDATA) the parent gives
// only the count (LVM_SETITEMCOUNT) and supplies every text and image (list_view_rows.h).
// Changes of an item are offered to the parent first (LVN_ITEMCHANGING, which may refuse
// them) and told after (LVN_ITEMCHANGED); with LVS_SINGLESEL selecting one item deselects
// the others, and only one item has the focus. LVM_SORTITEMS orders the items by the
// caller's compare function on their data words, keeping equal items in their order.
// Deleting every item (and destroying the control) tells the parent LVN_DELETEALLITEMS and,
// unless it answers TRUE (or the list is virtual), LVN_DELETEITEM for each item. A press on
// an item followed by a move with the left button held tells the parent LVN_BEGINDRAG
// (drag_start.h). A press on the header row within kDividerReach pixels of a column's right
// edge drags that divider: the column becomes as wide as from its left edge to where the
// button is let go, between HDN_BEGINTRACKW (TRUE refuses the drag) and HDN_ENDTRACKW. The
// header's notices go to the list itself, as its header's parent, as from the header's ID 0;
// what the list's own window does not take it passes on to its parent as its own notice.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/control_classes.h"
#include "platform/ui/drag_start.h"
#include "platform/ui/header_ctrl.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/list_view_rows.h"
#include "platform/ui/scroll_bars.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

using Row = ListViewRows::Row;
using Cell = ListViewRows::Cell;

struct Column {
  int format = LVCFMT_LEFT;
  int width = 0;
  std::u16string title;
  int subItem = 0;
};

constexpr int kDividerReach = 4;

constexpr UINT kStateBits = LVIS_FOCUSED | LVIS_SELECTED | LVIS_STATEIMAGEMASK;
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);

void SetCell(Row& row, int subItem, LPCWSTR text) {
  if (subItem < 0) return;
  if (row.cells.size() <= static_cast<std::size_t>(subItem)) row.cells.resize(static_cast<std::size_t>(subItem) + 1);
  Cell& cell = row.cells[static_cast<std::size_t>(subItem)];
  cell.callback = text == LPSTR_TEXTCALLBACKW;
  cell.text = cell.callback || text == nullptr ? u"" : text;
}

class ListViewClass final : public WindowClass, public ClickableListView {
 public:
  void OnCreated(WindowRecord& window) override { m_rows = ListViewRows((window.style & LVS_OWNERDATA) != 0); }

  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    auto* item = reinterpret_cast<LVITEMW*>(lParam);
    auto* column = reinterpret_cast<LVCOLUMNW*>(lParam);
    const int index = static_cast<int>(wParam);
    switch (message) {
      case LVM_GETITEMCOUNT:
        return m_rows.Count();
      case LVM_SETITEMCOUNT:
        if (!m_rows.IsVirtual()) return TRUE;  // only room for items to come
        m_rows.SetCount(index);
        Changed(window);
        return TRUE;
      case LVM_INSERTITEMW:
        return item ? InsertItem(window, *item) : -1;
      case LVM_DELETEITEM:
        return DeleteItem(window, index);
      case LVM_DELETEALLITEMS:
        return DeleteAllItems(window);
      case LVM_GETITEMW:
        return item ? GetItem(window, *item) : FALSE;
      case LVM_SETITEMW:
        return item ? SetItem(window, *item) : FALSE;
      case LVM_GETITEMTEXTW:
        return item ? GetItemText(window, index, *item) : 0;
      case LVM_SETITEMTEXTW:
        if (!item || !m_rows.Valid(index) || m_rows.IsVirtual()) return FALSE;
        SetCell(m_rows.At(index), item->iSubItem, item->pszText);
        Changed(window);
        return TRUE;
      case LVM_SETITEMSTATE:
        return item ? SetItemStates(window, index, item->state, item->stateMask) : FALSE;
      case LVM_GETITEMSTATE:
        return m_rows.Valid(index) ? static_cast<LRESULT>(m_rows.State(index) & static_cast<UINT>(lParam)) : 0;
      case LVM_GETNEXTITEM:
        return m_rows.Next(index, static_cast<UINT>(lParam) & (LVNI_FOCUSED | LVNI_SELECTED));
      case LVM_GETSELECTEDCOUNT:
        return static_cast<LRESULT>(m_rows.With(LVIS_SELECTED).size());
      case LVM_FINDITEMW:
        return FindItem(index, reinterpret_cast<const LVFINDINFOW*>(lParam));
      case LVM_ENSUREVISIBLE:
        return EnsureVisible(window, index) ? TRUE : FALSE;
      case LVM_GETTOPINDEX:
        return GetScrollPos(window.handle, SB_VERT);
      case LVM_GETCOUNTPERPAGE:
        return RowsPerPage(window);
      case LVM_GETITEMRECT:
        return ItemRect(window, index, reinterpret_cast<RECT*>(lParam)) ? TRUE : FALSE;
      case LVM_SORTITEMS:
        return Sort(window, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));
      case LVM_INSERTCOLUMNW:
        return column ? InsertColumn(window, index, *column) : -1;
      case LVM_DELETECOLUMN:
        if (!ValidColumn(index)) return FALSE;
        m_columns.erase(m_columns.begin() + index);
        Changed(window);
        return TRUE;
      case LVM_GETCOLUMNW:
        return column && ValidColumn(index) ? GetColumn(m_columns[static_cast<std::size_t>(index)], *column) : FALSE;
      case LVM_SETCOLUMNW:
        if (!column || !ValidColumn(index)) return FALSE;
        Changed(window);
        return SetColumn(m_columns[static_cast<std::size_t>(index)], *column);
      case LVM_GETCOLUMNWIDTH:
        return ValidColumn(index) ? m_columns[static_cast<std::size_t>(index)].width : 0;
      case LVM_SETCOLUMNWIDTH:
        if (!ValidColumn(index)) return FALSE;
        m_columns[static_cast<std::size_t>(index)].width = static_cast<int>(lParam);
        Changed(window);
        return TRUE;
      case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(SetExtendedStyle(window, static_cast<DWORD>(wParam), static_cast<DWORD>(lParam)));
      case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(m_exStyle);
      case LVM_SETIMAGELIST:
        if (wParam >= m_imageLists.size()) return 0;
        Changed(window);
        return reinterpret_cast<LRESULT>(std::exchange(m_imageLists[wParam], reinterpret_cast<HIMAGELIST>(lParam)));
      case LVM_GETIMAGELIST:
        return wParam < m_imageLists.size() ? reinterpret_cast<LRESULT>(m_imageLists[wParam]) : 0;
      case WM_LBUTTONDOWN:
      case WM_MOUSEMOVE:
      case WM_LBUTTONUP:
        if (TrackDivider(window, message, PointOf(lParam))) return 0;
        m_dragStart.Track(
            window.handle, message, wParam, lParam, [&](POINT point) { return DraggableAt(window, point); },
            [&](int item, POINT from) { BeginDrag(window, item, from); });
        return 0;
      case WM_NOTIFY:
        return ForwardHeaderNotice(window, reinterpret_cast<NMHDR*>(lParam));
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_DESTROY:
        DeleteAllItems(window);
        return 0;
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  bool ClickItem(WindowRecord& window, int index, bool doubleClick) override {
    if (index != -1 && !m_rows.Valid(index)) return false;
    for (int other : m_rows.With(LVIS_SELECTED)) {
      if (other != index) SetState(window, other, 0, LVIS_SELECTED);
    }
    if (index != -1) SetState(window, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    NotifyClick(window, NM_CLICK, index);
    if (doubleClick) NotifyClick(window, NM_DBLCLK, index);
    return true;
  }

  bool ClickColumn(WindowRecord& window, int column) override {
    if (!ValidColumn(column)) return false;
    NMLISTVIEW notice{};
    notice.iItem = -1;
    notice.iSubItem = column;
    NotifyParentOf(window, LVN_COLUMNCLICK, notice.hdr);
    return true;
  }

  bool ClickCheckBox(WindowRecord& window, int index) override {
    if (!(m_exStyle & LVS_EX_CHECKBOXES) || !m_rows.Valid(index)) return false;
    const bool checked = (m_rows.State(index) & LVIS_STATEIMAGEMASK) == kChecked;
    SetState(window, index, checked ? kUnchecked : kChecked, LVIS_STATEIMAGEMASK);
    NotifyClick(window, NM_CLICK, index);
    return true;
  }

  bool RightClickItem(WindowRecord& window, int index) override {
    if (index != -1 && !m_rows.Valid(index)) return false;
    if (index != -1 && (m_rows.State(index) & LVIS_SELECTED) == 0) {
      for (int other : m_rows.With(LVIS_SELECTED)) SetState(window, other, 0, LVIS_SELECTED);
      SetState(window, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    NMITEMACTIVATE notice{};
    notice.iItem = index;
    if (NotifyParentOf(window, NM_RCLICK, notice.hdr) != 0) return true;
    // The middle of the item's first cell (below the header row), or the bottom of the
    // client area for a click off the items.
    CRect client;
    GetClientRect(window.handle, &client);
    POINT point{std::min<LONG>(kListRowHeight, client.right), client.bottom - 1};
    if (index != -1) {
      point.y = (index - GetScrollPos(window.handle, SB_VERT) + 1) * kListRowHeight + kListRowHeight / 2;
    }
    SendContextMenu(window.handle, point);
    return true;
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CListCtrl>(); }

 private:
  // The item a press at the point may drag.
  std::optional<int> DraggableAt(const WindowRecord& window, POINT point) const {
    if (point.y < kListRowHeight) return std::nullopt;  // the header
    const int row = GetScrollPos(window.handle, SB_VERT) + point.y / kListRowHeight - 1;
    if (!m_rows.Valid(row)) return std::nullopt;
    return row;
  }

  void BeginDrag(const WindowRecord& window, int row, POINT from) {
    if (!m_rows.Valid(row)) return;  // deleted since the press
    NMLISTVIEW notice{};
    notice.iItem = row;
    notice.ptAction = from;
    notice.lParam = m_rows.Data(row);
    NotifyParentOf(window, LVN_BEGINDRAG, notice.hdr);
  }

  // The column whose right edge a press on the header row at the point is near, the last
  // one where edges meet (a column dragged to nothing can be widened again).
  std::optional<int> DividerAt(POINT point) const {
    if (point.y < 0 || point.y >= kListRowHeight) return std::nullopt;
    std::optional<int> found;
    int right = 0;
    for (std::size_t each = 0; each < m_columns.size(); ++each) {
      right += m_columns[each].width;
      if (std::abs(point.x - right) <= kDividerReach) found = static_cast<int>(each);
    }
    return found;
  }

  // Follows a drag of a column divider; false when the message is not part of one.
  bool TrackDivider(WindowRecord& window, UINT message, POINT point) {
    if (message == WM_LBUTTONDOWN) {
      m_divider = DividerAt(point);
      if (!m_divider) return false;
      HDITEMW change{};
      change.mask = HDI_WIDTH;
      change.cxy = m_columns[static_cast<std::size_t>(*m_divider)].width;
      if (NotifyHeader(window, HDN_BEGINTRACKW, *m_divider, change) != 0) m_divider.reset();
      return true;
    }
    if (!m_divider) return false;
    if (message != WM_LBUTTONUP) return true;
    const int column = *std::exchange(m_divider, std::nullopt);
    if (!ValidColumn(column)) return true;  // deleted while dragged
    int left = 0;
    for (int each = 0; each < column; ++each) left += m_columns[static_cast<std::size_t>(each)].width;
    HDITEMW change{};
    change.mask = HDI_WIDTH;
    change.cxy = std::max<int>(0, point.x - left);
    m_columns[static_cast<std::size_t>(column)].width = change.cxy;
    Changed(window);
    NotifyHeader(window, HDN_ENDTRACKW, column, change);
    return true;
  }

  static LRESULT NotifyHeader(const WindowRecord& window, UINT code, int column, HDITEMW& item) {
    NMHEADERW notice{{window.handle, 0, code}, column, 0, &item};
    return SendMessageW(window.handle, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice.hdr));
  }

  // A header notice the list's window left alone goes on to the parent.
  static LRESULT ForwardHeaderNotice(const WindowRecord& window, NMHDR* notice) {
    if (notice == nullptr || notice->hwndFrom != window.handle || notice->idFrom != 0) return 0;
    if (notice->code != HDN_BEGINTRACKW && notice->code != HDN_ENDTRACKW) return 0;
    return NotifyParentOf(window, notice->code, *notice);
  }

  // The whole rows the client area shows below the header (at least one).
  static int RowsPerPage(const WindowRecord& window) {
    RECT client{};
    GetClientRect(window.handle, &client);
    return std::max(1, (client.bottom - client.top) / kListRowHeight - 1);
  }

  // The row of the item across all its columns, where it stands at the scroll position.
  bool ItemRect(const WindowRecord& window, int index, RECT* rect) const {
    if (rect == nullptr || !m_rows.Valid(index) || rect->left != LVIR_BOUNDS) return false;
    int width = 0;
    for (const Column& column : m_columns) width += column.width;
    const int top = (index - GetScrollPos(window.handle, SB_VERT) + 1) * kListRowHeight;
    *rect = {0, top, width, top + kListRowHeight};
    return true;
  }

  // Scrolls as little as brings the row among those shown below the header.
  bool EnsureVisible(const WindowRecord& window, int index) {
    if (!m_rows.Valid(index)) return false;
    const int shown = RowsPerPage(window);
    const int top = GetScrollPos(window.handle, SB_VERT);
    if (index >= top && index < top + shown) return true;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMax = std::max(0, m_rows.Count() - 1);
    info.nPos = index < top ? index : index - shown + 1;
    SetScrollInfo(window.handle, SB_VERT, &info, TRUE);
    return true;
  }

  bool ValidColumn(int index) const { return index >= 0 && index < static_cast<int>(m_columns.size()); }

  static void Changed(const WindowRecord& window) { MarkWindowChanged(window.handle, kWindowState); }

  LRESULT NotifyItem(const WindowRecord& window, UINT code, int index, UINT changed, UINT oldState, UINT newState) {
    NMLISTVIEW notice{};
    notice.iItem = index;
    notice.uChanged = changed;
    notice.uOldState = oldState;
    notice.uNewState = newState;
    notice.lParam = m_rows.Valid(index) ? m_rows.Data(index) : 0;
    return NotifyParentOf(window, code, notice.hdr);
  }

  void NotifyClick(const WindowRecord& window, UINT code, int index) {
    NMITEMACTIVATE notice{};
    notice.iItem = index;
    NotifyParentOf(window, code, notice.hdr);
  }

  // The parent's LVN_ITEMCHANGING answer: TRUE keeps the item as it is.
  bool Vetoed(const WindowRecord& window, int index, UINT changed, UINT oldState, UINT newState) {
    return NotifyItem(window, LVN_ITEMCHANGING, index, changed, oldState, newState) != 0;
  }

  int InsertItem(WindowRecord& window, const LVITEMW& request) {
    if (request.iItem < 0 || m_rows.IsVirtual()) return -1;
    Row row;
    SetCell(row, 0, (request.mask & LVIF_TEXT) ? request.pszText : nullptr);
    if (request.mask & LVIF_IMAGE) row.image = request.iImage;
    if (request.mask & LVIF_PARAM) row.data = request.lParam;
    if (m_exStyle & LVS_EX_CHECKBOXES) row.state = kUnchecked;
    const int index = m_rows.Insert(request.iItem, std::move(row));
    Changed(window);
    NotifyItem(window, LVN_INSERTITEM, index, 0, 0, 0);
    if (request.mask & LVIF_STATE) SetState(window, index, request.state, request.stateMask);
    return index;
  }

  BOOL DeleteItem(WindowRecord& window, int index) {
    if (!m_rows.Valid(index) || m_rows.IsVirtual()) return FALSE;
    NotifyItem(window, LVN_DELETEITEM, index, 0, 0, 0);
    if (!m_rows.Valid(index)) return TRUE;  // the parent may have changed the list
    m_rows.Erase(index);
    Changed(window);
    return TRUE;
  }

  BOOL DeleteAllItems(WindowRecord& window) {
    NMLISTVIEW notice{};
    notice.iItem = -1;
    if (!NotifyParentOf(window, LVN_DELETEALLITEMS, notice.hdr) && !m_rows.IsVirtual()) {
      for (int index = 0; index < m_rows.Count(); ++index) NotifyItem(window, LVN_DELETEITEM, index, 0, 0, 0);
    }
    if (m_rows.Count() > 0) Changed(window);
    m_rows.Clear();
    return TRUE;
  }

  // The text of a sub-item, asking the parent for a callback text; at most `maxCount` - 1
  // units.
  std::u16string TextOf(const WindowRecord& window, int index, int subItem, int maxCount) {
    if (subItem < 0) return {};
    if (!m_rows.IsVirtual()) {
      const Row& row = m_rows.At(index);
      if (static_cast<std::size_t>(subItem) >= row.cells.size()) return {};
      const Cell& cell = row.cells[static_cast<std::size_t>(subItem)];
      if (!cell.callback) return cell.text.substr(0, static_cast<std::size_t>(std::max(maxCount - 1, 0)));
    }
    std::vector<WCHAR> buffer(static_cast<std::size_t>(std::max(maxCount, 1)), 0);
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = index;
    info.item.iSubItem = subItem;
    info.item.lParam = m_rows.Data(index);
    info.item.pszText = buffer.data();
    info.item.cchTextMax = maxCount;
    NotifyParentOf(window, LVN_GETDISPINFOW, info.hdr);
    std::vector<WCHAR> copy(buffer.size(), 0);
    CopyText(info.item.pszText ? std::u16string_view(info.item.pszText) : u"", copy.data(), maxCount);
    return copy.data();
  }

  int ImageOf(const WindowRecord& window, int index) {
    if (!m_rows.IsVirtual() && m_rows.At(index).image != I_IMAGECALLBACK) return m_rows.At(index).image;
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_IMAGE;
    info.item.iItem = index;
    info.item.lParam = m_rows.Data(index);
    NotifyParentOf(window, LVN_GETDISPINFOW, info.hdr);
    return info.item.iImage;
  }

  BOOL GetItem(const WindowRecord& window, LVITEMW& request) {
    // A parent asked for a callback text or image may change the list meanwhile.
    if (!m_rows.Valid(request.iItem)) return FALSE;
    if (request.mask & LVIF_TEXT) {
      CopyText(TextOf(window, request.iItem, request.iSubItem, request.cchTextMax), request.pszText,
               request.cchTextMax);
      if (!m_rows.Valid(request.iItem)) return FALSE;
    }
    if (request.mask & LVIF_IMAGE) {
      request.iImage = ImageOf(window, request.iItem);
      if (!m_rows.Valid(request.iItem)) return FALSE;
    }
    if (request.mask & LVIF_PARAM) request.lParam = m_rows.Data(request.iItem);
    if (request.mask & LVIF_STATE) request.state = m_rows.State(request.iItem) & request.stateMask;
    return TRUE;
  }

  BOOL SetItem(WindowRecord& window, const LVITEMW& request) {
    if (!m_rows.Valid(request.iItem)) return FALSE;
    const UINT otherChanges = m_rows.IsVirtual() ? 0 : request.mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
    if (otherChanges) {
      const UINT state = m_rows.State(request.iItem);
      if (Vetoed(window, request.iItem, otherChanges, state, state)) return FALSE;
      if (!m_rows.Valid(request.iItem)) return FALSE;  // the parent may have changed the list
      Row& row = m_rows.At(request.iItem);
      if (request.mask & LVIF_TEXT) SetCell(row, request.iSubItem, request.pszText);
      if (request.mask & LVIF_IMAGE) row.image = request.iImage;
      if (request.mask & LVIF_PARAM) row.data = request.lParam;
      Changed(window);
      NotifyItem(window, LVN_ITEMCHANGED, request.iItem, otherChanges, row.state, row.state);
    }
    if (request.mask & LVIF_STATE) SetState(window, request.iItem, request.state, request.stateMask);
    return TRUE;
  }

  LRESULT GetItemText(const WindowRecord& window, int index, LVITEMW& request) {
    if (!m_rows.Valid(index) || !request.pszText || request.cchTextMax <= 0) return 0;
    return CopyText(TextOf(window, index, request.iSubItem, request.cchTextMax), request.pszText, request.cchTextMax);
  }

  // Index -1 sets the states of every item: in a virtual list the parent hears of that once,
  // for item -1.
  BOOL SetItemStates(WindowRecord& window, int index, UINT state, UINT mask) {
    if (index != -1) {
      if (!m_rows.Valid(index)) return FALSE;
      SetState(window, index, state, mask);
      return TRUE;
    }
    mask &= kStateBits;
    if (!m_rows.IsVirtual()) {
      for (int each = 0; each < m_rows.Count(); ++each) SetState(window, each, state, mask);
      return TRUE;
    }
    if (mask & state & LVIS_FOCUSED) mask &= ~LVIS_FOCUSED;  // one row alone has the focus
    const std::vector<int> affected = (state & mask) ? AllRows() : m_rows.With(mask);
    for (int each : affected) m_rows.SetState(each, (m_rows.State(each) & ~mask) | (state & mask));
    Changed(window);
    NotifyItem(window, LVN_ITEMCHANGED, -1, LVIF_STATE, 0, state & mask);
    return TRUE;
  }

  std::vector<int> AllRows() const {
    std::vector<int> all(static_cast<std::size_t>(m_rows.Count()));
    for (int index = 0; index < m_rows.Count(); ++index) all[static_cast<std::size_t>(index)] = index;
    return all;
  }

  void SetState(WindowRecord& window, int index, UINT state, UINT mask) {
    mask &= kStateBits;
    const UINT gained = state & mask;
    if (!m_rows.Valid(index)) return;
    const UINT before = m_rows.State(index);
    if (((before & ~mask) | gained) == before || Vetoed(window, index, LVIF_STATE, before, (before & ~mask) | gained)) {
      return;
    }
    if (gained & LVIS_FOCUSED) ClearOthers(window, index, LVIS_FOCUSED);
    if ((gained & LVIS_SELECTED) && (window.style & LVS_SINGLESEL)) ClearOthers(window, index, LVIS_SELECTED);
    if (!m_rows.Valid(index)) return;
    const UINT now = m_rows.State(index);
    const UINT after = (now & ~mask) | gained;
    if (after == now) return;
    m_rows.SetState(index, after);
    Changed(window);
    NotifyItem(window, LVN_ITEMCHANGED, index, LVIF_STATE, now, after);
  }

  void ClearOthers(WindowRecord& window, int keep, UINT bit) {
    for (int other : m_rows.With(bit)) {
      if (other != keep) SetState(window, other, 0, bit);
    }
  }

  int FindItem(int start, const LVFINDINFOW* find) const {
    if (!find || !(find->flags & LVFI_PARAM) || m_rows.IsVirtual()) return -1;
    for (int index = std::max(start + 1, 0); index < m_rows.Count(); ++index) {
      if (m_rows.Data(index) == find->lParam) return index;
    }
    return -1;
  }

  BOOL Sort(const WindowRecord& window, PFNLVCOMPARE compare, LPARAM sortData) {
    if (!compare || m_rows.IsVirtual()) return FALSE;
    m_rows.Sort([&](const Row& a, const Row& b) { return compare(a.data, b.data, sortData) < 0; });
    Changed(window);
    return TRUE;
  }

  // Turning check boxes on gives every item an unchecked box.
  DWORD SetExtendedStyle(const WindowRecord& window, DWORD mask, DWORD style) {
    if (mask == 0) mask = ~DWORD{0};
    const DWORD before = std::exchange(m_exStyle, (m_exStyle & ~mask) | (style & mask));
    if ((m_exStyle & LVS_EX_CHECKBOXES) && !(before & LVS_EX_CHECKBOXES) && !m_rows.IsVirtual()) {
      for (int index = 0; index < m_rows.Count(); ++index) {
        if (!(m_rows.State(index) & LVIS_STATEIMAGEMASK)) m_rows.SetState(index, m_rows.State(index) | kUnchecked);
      }
    }
    if (m_exStyle != before) Changed(window);
    return before;
  }

  int InsertColumn(const WindowRecord& window, int index, const LVCOLUMNW& request) {
    if (index < 0) return -1;
    index = std::min(index, static_cast<int>(m_columns.size()));
    Column column;
    column.subItem = index;
    SetColumn(column, request);
    m_columns.insert(m_columns.begin() + index, std::move(column));
    Changed(window);
    return index;
  }

  static BOOL SetColumn(Column& column, const LVCOLUMNW& request) {
    if (request.mask & LVCF_FMT) column.format = request.fmt;
    if (request.mask & LVCF_WIDTH) column.width = request.cx;
    if (request.mask & LVCF_TEXT) column.title = request.pszText ? request.pszText : u"";
    if (request.mask & LVCF_SUBITEM) column.subItem = request.iSubItem;
    return TRUE;
  }

  static BOOL GetColumn(const Column& column, LVCOLUMNW& request) {
    if (request.mask & LVCF_FMT) request.fmt = column.format;
    if (request.mask & LVCF_WIDTH) request.cx = column.width;
    if (request.mask & LVCF_TEXT) CopyText(column.title, request.pszText, request.cchTextMax);
    if (request.mask & LVCF_SUBITEM) request.iSubItem = column.subItem;
    return TRUE;
  }

  ListViewRows m_rows{false};
  std::vector<Column> m_columns;
  DWORD m_exStyle = 0;
  DragStart<int> m_dragStart;
  std::optional<int> m_divider;              // the column whose divider is being dragged
  std::array<HIMAGELIST, 3> m_imageLists{};  // LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE
};

ClickableListView* ListViewOf(HWND list, std::shared_ptr<WindowRecord>& record) {
  record = FindWindowRecord(list);
  return record ? dynamic_cast<ClickableListView*>(record->behaviour.get()) : nullptr;
}

}  // namespace

std::unique_ptr<WindowClass> MakeListViewClass() { return std::make_unique<ListViewClass>(); }

bool ClickListViewItem(HWND list, int index, bool doubleClick) {
  std::shared_ptr<WindowRecord> record;
  ClickableListView* view = ListViewOf(list, record);
  return view && view->ClickItem(*record, index, doubleClick);
}

bool RightClickListViewItem(HWND list, int index) {
  std::shared_ptr<WindowRecord> record;
  ClickableListView* view = ListViewOf(list, record);
  return view && view->RightClickItem(*record, index);
}

bool ClickListViewColumn(HWND list, int column) {
  std::shared_ptr<WindowRecord> record;
  ClickableListView* view = ListViewOf(list, record);
  return view && view->ClickColumn(*record, column);
}

bool ClickListViewCheckBox(HWND list, int index) {
  std::shared_ptr<WindowRecord> record;
  ClickableListView* view = ListViewOf(list, record);
  return view && view->ClickCheckBox(*record, index);
}

}  // namespace nx::ui
