// The built-in behaviour of header controls (header_ctrl.h): items side by side from the
// left, each as wide as its width, as high as the control.
#include <algorithm>
#include <vector>

#include "platform/ui/control_classes.h"
#include "platform/ui/header_ctrl.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

struct HeaderItem {
  int width = 0;
  std::u16string text;
  int format = HDF_LEFT;
  LPARAM data = 0;
};

class HeaderClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    const int index = static_cast<int>(wParam);
    auto* item = reinterpret_cast<HDITEMW*>(lParam);
    switch (message) {
      case HDM_GETITEMCOUNT:
        return static_cast<LRESULT>(m_items.size());
      case HDM_INSERTITEMW:
        return item ? Insert(window, index, *item) : -1;
      case HDM_DELETEITEM:
        if (!Valid(index)) return FALSE;
        m_items.erase(m_items.begin() + index);
        Changed(window);
        return TRUE;
      case HDM_GETITEMW:
        return item && Valid(index) ? Get(m_items[static_cast<std::size_t>(index)], *item) : FALSE;
      case HDM_SETITEMW:
        return item && Valid(index) ? Change(window, index, *item) : FALSE;
      case HDM_GETITEMRECT:
        if (!Valid(index) || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(window, index);
        return TRUE;
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CHeaderCtrl>(); }

  bool Click(const WindowRecord& window, int index) {
    if (!Valid(index)) return false;
    Notify(window, HDN_ITEMCLICKW, index, nullptr);
    return true;
  }

  // A user's drag of the item's right edge to make it `width` wide.
  bool Track(WindowRecord& window, int index, int width) {
    if (!Valid(index)) return false;
    HDITEMW change{};
    change.mask = HDI_WIDTH;
    change.cxy = width;
    if (Notify(window, HDN_BEGINTRACKW, index, &change)) return true;  // refused: the drag happened
    if (Valid(index)) Change(window, index, change);
    if (Valid(index)) Notify(window, HDN_ENDTRACKW, index, &change);
    return true;
  }

 private:
  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(m_items.size()); }
  static void Changed(const WindowRecord& window) { MarkWindowChanged(window.handle, kWindowState); }

  static LRESULT Notify(const WindowRecord& window, UINT code, int index, HDITEMW* item) {
    NMHEADERW notice{{}, index, 0, item};
    return NotifyParentOf(window, code, notice.hdr);
  }

  LRESULT Insert(const WindowRecord& window, int index, const HDITEMW& item) {
    if (index < 0) return -1;
    index = std::min(index, static_cast<int>(m_items.size()));
    HeaderItem added;
    Set(added, item);
    m_items.insert(m_items.begin() + index, std::move(added));
    Changed(window);
    return index;
  }

  BOOL Change(const WindowRecord& window, int index, const HDITEMW& item) {
    HDITEMW offered = item;
    if (Notify(window, HDN_ITEMCHANGINGW, index, &offered)) return FALSE;
    if (!Valid(index)) return FALSE;  // the parent may have changed the header
    Set(m_items[static_cast<std::size_t>(index)], item);
    Changed(window);
    Notify(window, HDN_ITEMCHANGEDW, index, &offered);
    return TRUE;
  }

  static void Set(HeaderItem& target, const HDITEMW& item) {
    if (item.mask & HDI_WIDTH) target.width = std::max(item.cxy, 0);
    if (item.mask & HDI_TEXT) target.text = item.pszText ? item.pszText : u"";
    if (item.mask & HDI_FORMAT) target.format = item.fmt;
    if (item.mask & HDI_LPARAM) target.data = item.lParam;
  }

  static BOOL Get(const HeaderItem& source, HDITEMW& item) {
    if (item.mask & HDI_WIDTH) item.cxy = source.width;
    if (item.mask & HDI_TEXT) CopyText(source.text, item.pszText, item.cchTextMax);
    if (item.mask & HDI_FORMAT) item.fmt = source.format;
    if (item.mask & HDI_LPARAM) item.lParam = source.data;
    return TRUE;
  }

  CRect ItemRect(const WindowRecord& window, int index) const {
    LONG left = 0;
    for (int each = 0; each < index; ++each) left += m_items[static_cast<std::size_t>(each)].width;
    return CRect(left, 0, left + m_items[static_cast<std::size_t>(index)].width, window.rect.Height());
  }

  std::vector<HeaderItem> m_items;
};

HeaderClass* HeaderOf(HWND header, std::shared_ptr<WindowRecord>& record) {
  record = FindWindowRecord(header);
  return record ? dynamic_cast<HeaderClass*>(record->behaviour.get()) : nullptr;
}

}  // namespace

std::unique_ptr<WindowClass> MakeHeaderClass() { return std::make_unique<HeaderClass>(); }

bool ClickHeaderItem(HWND header, int index) {
  std::shared_ptr<WindowRecord> record;
  HeaderClass* control = HeaderOf(header, record);
  return control && control->Click(*record, index);
}

bool TrackHeaderDivider(HWND header, int index, int width) {
  std::shared_ptr<WindowRecord> record;
  HeaderClass* control = HeaderOf(header, record);
  return control && control->Track(*record, index, width);
}

}  // namespace nx::ui
