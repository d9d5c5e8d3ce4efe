// List-view controls in report view: columns (format, width, title, sub-item) and items, each
// with a text per sub-item, an image, a data word and a state (selected, focused). A text or
// image given as a callback is asked of the parent (LVN_GETDISPINFOW) whenever it is read.
// Changes of an item are offered to the parent first (LVN_ITEMCHANGING, which may refuse
// them) and told after (LVN_ITEMCHANGED); with LVS_SINGLESEL selecting one item
// deselects the others, and only one item has the focus. LVM_SORTITEMS orders the items by
// the caller's compare function on their data words, keeping equal items in their order.
// Deleting every item (and destroying the control) tells the parent LVN_DELETEALLITEMS and,
// unless it answers TRUE, LVN_DELETEITEM for each item.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/ui/control_classes.h"
#include "platform/ui/list_ctrl.h"

namespace nx::ui {
namespace {

struct Cell {
  std::u16string text;
  bool callback = false;
};

struct Item {
  std::vector<Cell> cells;  // by sub-item
  int image = 0;
  LPARAM data = 0;
  UINT state = 0;
};

struct Column {
  int format = LVCFMT_LEFT;
  int width = 0;
  std::u16string title;
  int subItem = 0;
};

constexpr UINT kStateBits = LVIS_FOCUSED | LVIS_SELECTED;

void SetCell(Item& item, int subItem, LPCWSTR text) {
  if (subItem < 0) return;
  if (item.cells.size() <= static_cast<std::size_t>(subItem)) item.cells.resize(static_cast<std::size_t>(subItem) + 1);
  Cell& cell = item.cells[static_cast<std::size_t>(subItem)];
  cell.callback = text == LPSTR_TEXTCALLBACKW;
  cell.text = cell.callback || text == nullptr ? u"" : text;
}

class ListViewClass final : public WindowClass, public ClickableListView {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    auto* item = reinterpret_cast<LVITEMW*>(lParam);
    auto* column = reinterpret_cast<LVCOLUMNW*>(lParam);
    const int index = static_cast<int>(wParam);
    switch (message) {
      case LVM_GETITEMCOUNT:
        return Count();
      case LVM_SETITEMCOUNT:
        items_.reserve(wParam);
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
        if (!item || !Valid(index)) return FALSE;
        SetCell(items_[static_cast<std::size_t>(index)], item->iSubItem, item->pszText);
        return TRUE;
      case LVM_SETITEMSTATE:
        return item ? SetItemStates(window, index, item->state, item->stateMask) : FALSE;
      case LVM_GETITEMSTATE:
        return Valid(index) ? static_cast<LRESULT>(items_[static_cast<std::size_t>(index)].state & lParam) : 0;
      case LVM_GETNEXTITEM:
        return NextItem(index, static_cast<UINT>(lParam));
      case LVM_GETSELECTEDCOUNT:
        return std::count_if(items_.begin(), items_.end(),
                             [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; });
      case LVM_FINDITEMW:
        return FindItem(index, reinterpret_cast<const LVFINDINFOW*>(lParam));
      case LVM_ENSUREVISIBLE:
        return Valid(index) ? TRUE : FALSE;
      case LVM_SORTITEMS:
        return Sort(reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));
      case LVM_INSERTCOLUMNW:
        return column ? InsertColumn(index, *column) : -1;
      case LVM_DELETECOLUMN:
        if (!ValidColumn(index)) return FALSE;
        columns_.erase(columns_.begin() + index);
        return TRUE;
      case LVM_GETCOLUMNW:
        return column && ValidColumn(index) ? GetColumn(columns_[static_cast<std::size_t>(index)], *column) : FALSE;
      case LVM_SETCOLUMNW:
        return column && ValidColumn(index) ? SetColumn(columns_[static_cast<std::size_t>(index)], *column) : FALSE;
      case LVM_GETCOLUMNWIDTH:
        return ValidColumn(index) ? columns_[static_cast<std::size_t>(index)].width : 0;
      case LVM_SETCOLUMNWIDTH:
        if (!ValidColumn(index)) return FALSE;
        columns_[static_cast<std::size_t>(index)].width = static_cast<int>(lParam);
        return TRUE;
      case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD mask = wParam == 0 ? ~DWORD{0} : static_cast<DWORD>(wParam);
        return static_cast<LRESULT>(std::exchange(exStyle_, (exStyle_ & ~mask) | (static_cast<DWORD>(lParam) & mask)));
      }
      case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(exStyle_);
      case LVM_SETIMAGELIST:
        if (wParam >= imageLists_.size()) return 0;
        return reinterpret_cast<LRESULT>(std::exchange(imageLists_[wParam], reinterpret_cast<HIMAGELIST>(lParam)));
      case LVM_GETIMAGELIST:
        return wParam < imageLists_.size() ? reinterpret_cast<LRESULT>(imageLists_[wParam]) : 0;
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
    if (index != -1 && !Valid(index)) return false;
    for (int other = 0; other < Count(); ++other) {
      if (other != index) SetState(window, other, 0, LVIS_SELECTED);
    }
    if (index != -1) SetState(window, index, kStateBits, kStateBits);
    NotifyClick(window, NM_CLICK, index);
    if (doubleClick) NotifyClick(window, NM_DBLCLK, index);
    return true;
  }

  bool ClickColumn(WindowRecord& window, int column) override {
    if (!ValidColumn(column)) return false;
    NMLISTVIEW notice{};
    notice.iItem = -1;
    notice.iSubItem = column;
    Notify(window, LVN_COLUMNCLICK, notice.hdr);
    return true;
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CListCtrl>(); }

 private:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  bool ValidColumn(int index) const { return index >= 0 && index < static_cast<int>(columns_.size()); }

  static LRESULT Notify(const WindowRecord& window, UINT code, NMHDR& header) {
    header.hwndFrom = window.handle;
    header.idFrom = window.id;
    header.code = code;
    if (!window.parent) return 0;
    return SendMessageW(window.parent, WM_NOTIFY, window.id, reinterpret_cast<LPARAM>(&header));
  }

  LRESULT NotifyItem(const WindowRecord& window, UINT code, int index, UINT changed, UINT oldState, UINT newState) {
    NMLISTVIEW notice{};
    notice.iItem = index;
    notice.uChanged = changed;
    notice.uOldState = oldState;
    notice.uNewState = newState;
    notice.lParam = Valid(index) ? items_[static_cast<std::size_t>(index)].data : 0;
    return Notify(window, code, notice.hdr);
  }

  void NotifyClick(const WindowRecord& window, UINT code, int index) {
    NMITEMACTIVATE notice{};
    notice.iItem = index;
    Notify(window, code, notice.hdr);
  }

  int InsertItem(WindowRecord& window, const LVITEMW& request) {
    if (request.iItem < 0) return -1;
    const int index = std::min(request.iItem, Count());
    Item item;
    SetCell(item, 0, (request.mask & LVIF_TEXT) ? request.pszText : nullptr);
    if (request.mask & LVIF_IMAGE) item.image = request.iImage;
    if (request.mask & LVIF_PARAM) item.data = request.lParam;
    items_.insert(items_.begin() + index, std::move(item));
    NotifyItem(window, LVN_INSERTITEM, index, 0, 0, 0);
    if (request.mask & LVIF_STATE) SetState(window, index, request.state, request.stateMask);
    return index;
  }

  BOOL DeleteItem(const WindowRecord& window, int index) {
    if (!Valid(index)) return FALSE;
    NotifyItem(window, LVN_DELETEITEM, index, 0, 0, 0);
    if (Valid(index)) items_.erase(items_.begin() + index);  // the parent may have changed the list
    return TRUE;
  }

  // LVN_DELETEALLITEMS, then LVN_DELETEITEM for each item unless the parent answered TRUE.
  BOOL DeleteAllItems(const WindowRecord& window) {
    NMLISTVIEW notice{};
    notice.iItem = -1;
    if (!Notify(window, LVN_DELETEALLITEMS, notice.hdr)) {
      for (int index = 0; index < Count(); ++index) NotifyItem(window, LVN_DELETEITEM, index, 0, 0, 0);
    }
    items_.clear();
    return TRUE;
  }

  // The text of a sub-item, asking the parent for a callback text; at most `maxCount` - 1
  // units.
  std::u16string TextOf(const WindowRecord& window, int index, int subItem, int maxCount) {
    const Item& item = items_[static_cast<std::size_t>(index)];
    if (subItem < 0 || static_cast<std::size_t>(subItem) >= item.cells.size()) return {};
    const Cell& cell = item.cells[static_cast<std::size_t>(subItem)];
    if (!cell.callback) return cell.text.substr(0, static_cast<std::size_t>(std::max(maxCount - 1, 0)));
    std::vector<WCHAR> buffer(static_cast<std::size_t>(std::max(maxCount, 1)), 0);
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = index;
    info.item.iSubItem = subItem;
    info.item.lParam = item.data;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = maxCount;
    Notify(window, LVN_GETDISPINFOW, info.hdr);
    std::vector<WCHAR> copy(buffer.size(), 0);
    CopyText(info.item.pszText ? std::u16string_view(info.item.pszText) : u"", copy.data(), maxCount);
    return copy.data();
  }

  int ImageOf(const WindowRecord& window, int index) {
    const Item& item = items_[static_cast<std::size_t>(index)];
    if (item.image != I_IMAGECALLBACK) return item.image;
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_IMAGE;
    info.item.iItem = index;
    info.item.lParam = item.data;
    Notify(window, LVN_GETDISPINFOW, info.hdr);
    return info.item.iImage;
  }

  BOOL GetItem(const WindowRecord& window, LVITEMW& request) {
    // A parent asked for a callback text or image may change the list meanwhile.
    if (!Valid(request.iItem)) return FALSE;
    if (request.mask & LVIF_TEXT) {
      CopyText(TextOf(window, request.iItem, request.iSubItem, request.cchTextMax), request.pszText,
               request.cchTextMax);
      if (!Valid(request.iItem)) return FALSE;
    }
    if (request.mask & LVIF_IMAGE) {
      request.iImage = ImageOf(window, request.iItem);
      if (!Valid(request.iItem)) return FALSE;
    }
    const Item& item = items_[static_cast<std::size_t>(request.iItem)];
    if (request.mask & LVIF_PARAM) request.lParam = item.data;
    if (request.mask & LVIF_STATE) request.state = item.state & request.stateMask;
    return TRUE;
  }

  BOOL SetItem(WindowRecord& window, const LVITEMW& request) {
    if (!Valid(request.iItem)) return FALSE;
    const Item& item = items_[static_cast<std::size_t>(request.iItem)];
    const UINT otherChanges = request.mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
    if (otherChanges && Vetoed(window, request.iItem, otherChanges, item.state, item.state)) return FALSE;
    if (!Valid(request.iItem)) return FALSE;
    Item& changed = items_[static_cast<std::size_t>(request.iItem)];  // the parent may have changed the list
    if (request.mask & LVIF_TEXT) SetCell(changed, request.iSubItem, request.pszText);
    if (request.mask & LVIF_IMAGE) changed.image = request.iImage;
    if (request.mask & LVIF_PARAM) changed.data = request.lParam;
    if (otherChanges) NotifyItem(window, LVN_ITEMCHANGED, request.iItem, otherChanges, changed.state, changed.state);
    if (request.mask & LVIF_STATE) SetState(window, request.iItem, request.state, request.stateMask);
    return TRUE;
  }

  LRESULT GetItemText(const WindowRecord& window, int index, LVITEMW& request) {
    if (!Valid(index) || !request.pszText || request.cchTextMax <= 0) return 0;
    return CopyText(TextOf(window, index, request.iSubItem, request.cchTextMax), request.pszText, request.cchTextMax);
  }

  // Index -1 sets the states of every item.
  BOOL SetItemStates(WindowRecord& window, int index, UINT state, UINT mask) {
    if (index == -1) {
      for (int each = 0; each < Count(); ++each) SetState(window, each, state, mask);
      return TRUE;
    }
    if (!Valid(index)) return FALSE;
    SetState(window, index, state, mask);
    return TRUE;
  }

  // The parent's LVN_ITEMCHANGING answer: TRUE keeps the item as it is.
  bool Vetoed(const WindowRecord& window, int index, UINT changed, UINT oldState, UINT newState) {
    return NotifyItem(window, LVN_ITEMCHANGING, index, changed, oldState, newState) != 0;
  }

  void SetState(WindowRecord& window, int index, UINT state, UINT mask) {
    mask &= kStateBits;
    const UINT gained = state & mask;
    if (!Valid(index)) return;
    const UINT before = items_[static_cast<std::size_t>(index)].state;
    const UINT after = (before & ~mask) | gained;
    if (after == before || Vetoed(window, index, LVIF_STATE, before, after)) return;
    if (gained & LVIS_FOCUSED) ClearOthers(window, index, LVIS_FOCUSED);
    if ((gained & LVIS_SELECTED) && (window.style & LVS_SINGLESEL)) ClearOthers(window, index, LVIS_SELECTED);
    if (!Valid(index)) return;
    Item& item = items_[static_cast<std::size_t>(index)];
    const UINT now = item.state;
    item.state = (now & ~mask) | gained;
    if (item.state != now) NotifyItem(window, LVN_ITEMCHANGED, index, LVIF_STATE, now, item.state);
  }

  void ClearOthers(WindowRecord& window, int keep, UINT bit) {
    for (int other = 0; other < Count(); ++other) {
      if (other != keep && (items_[static_cast<std::size_t>(other)].state & bit)) SetState(window, other, 0, bit);
    }
  }

  int NextItem(int start, UINT flags) const {
    for (int index = std::max(start + 1, 0); index < Count(); ++index) {
      const UINT wanted = flags & kStateBits;
      if ((items_[static_cast<std::size_t>(index)].state & wanted) == wanted) return index;
    }
    return -1;
  }

  int FindItem(int start, const LVFINDINFOW* find) const {
    if (!find || !(find->flags & LVFI_PARAM)) return -1;
    for (int index = std::max(start + 1, 0); index < Count(); ++index) {
      if (items_[static_cast<std::size_t>(index)].data == find->lParam) return index;
    }
    return -1;
  }

  BOOL Sort(PFNLVCOMPARE compare, LPARAM sortData) {
    if (!compare) return FALSE;
    // Sorted apart from the list, so that nothing the compare function does reaches a
    // half-sorted list.
    std::vector<Item> sorted = items_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Item& a, const Item& b) { return compare(a.data, b.data, sortData) < 0; });
    items_ = std::move(sorted);
    return TRUE;
  }

  int InsertColumn(int index, const LVCOLUMNW& request) {
    if (index < 0) return -1;
    index = std::min(index, static_cast<int>(columns_.size()));
    Column column;
    column.subItem = index;
    SetColumn(column, request);
    columns_.insert(columns_.begin() + index, std::move(column));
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

  std::vector<Item> items_;
  std::vector<Column> columns_;
  DWORD exStyle_ = 0;
  std::array<HIMAGELIST, 3> imageLists_{};  // LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE
};

}  // namespace

std::unique_ptr<WindowClass> MakeListViewClass() { return std::make_unique<ListViewClass>(); }

bool ClickListViewItem(HWND list, int index, bool doubleClick) {
  std::shared_ptr<WindowRecord> record = FindWindowRecord(list);
  auto* view = record ? dynamic_cast<ClickableListView*>(record->behaviour.get()) : nullptr;
  return view && view->ClickItem(*record, index, doubleClick);
}

bool ClickListViewColumn(HWND list, int column) {
  std::shared_ptr<WindowRecord> record = FindWindowRecord(list);
  auto* view = record ? dynamic_cast<ClickableListView*>(record->behaviour.get()) : nullptr;
  return view && view->ClickColumn(*record, column);
}

}  // namespace nx::ui
