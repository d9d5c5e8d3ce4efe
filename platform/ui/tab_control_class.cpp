// The built-in behaviour of tab controls (tab_ctrl.h). Each tab is as wide as its text in
// the control's font and a margin; the row of tabs is as high as the font and a margin.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/control_classes.h"
#include "platform/ui/gdi.h"
#include "platform/ui/tab_ctrl.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

// Added on both sides of a tab's text, but only once to the height of the row.
constexpr LONG kTabMargin = 6;
constexpr LONG kBorder = 2;

struct Tab {
  std::u16string text;
  int image = -1;
  LPARAM data = 0;
};

// Holds the tabs, selection and image list of one control. Messages arrive through Handle and user
// clicks through Choose. Only Choose sends the TCN_ notices, so a parent that sets the selection
// by message does not get them back.
class TabControlClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    const int index = static_cast<int>(wParam);
    auto* item = reinterpret_cast<TCITEMW*>(lParam);
    switch (message) {
      case TCM_INSERTITEMW:
        return item ? Insert(window, index, *item) : -1;
      case TCM_DELETEITEM:
        return Delete(window, index) ? TRUE : FALSE;
      case TCM_DELETEALLITEMS:
        m_tabs.clear();
        m_selection = -1;
        Changed(window);
        return TRUE;
      case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(m_tabs.size());
      case TCM_GETITEMW:
        return item && Valid(index) ? Get(m_tabs[static_cast<std::size_t>(index)], *item) : FALSE;
      case TCM_SETITEMW:
        if (!item || !Valid(index)) return FALSE;
        Set(m_tabs[static_cast<std::size_t>(index)], *item);
        Changed(window);
        return TRUE;
      case TCM_GETCURSEL:
        return m_selection;
      case TCM_SETCURSEL: {
        // An index out of range leaves the selection alone. The -1 is also what a valid call
        // returns if nothing was selected before.
        if (!Valid(index)) return -1;
        const int previous = std::exchange(m_selection, index);
        if (previous != index) Changed(window);
        return previous;
      }
      case TCM_GETITEMRECT:
        if (!Valid(index) || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = TabRect(window, index);
        return TRUE;
      case TCM_ADJUSTRECT:
        if (lParam) Adjust(window, wParam != 0, *reinterpret_cast<RECT*>(lParam));
        return 0;
      case TCM_SETIMAGELIST:
        Changed(window);
        // The control stores just the handle and gives the previous one back to the caller.
        return reinterpret_cast<LRESULT>(std::exchange(m_images, reinterpret_cast<HIMAGELIST>(lParam)));
      case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(m_images);
      case WM_GETDLGCODE:
        // Asks the dialog to leave the arrow keys to this control.
        return DLGC_WANTARROWS;
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CTabCtrl>(); }

  // A user's click on a tab.
  bool Choose(WindowRecord& window, int index) {
    if (!Valid(index)) return false;
    // A click on the selected tab counts as handled but sends no notices.
    if (index == m_selection) return true;
    NMHDR notice{};
    if (NotifyParentOf(window, TCN_SELCHANGING, notice)) return true;  // refused: the click happened
    // The parent's handler may have deleted tabs during the notice, so the index is checked again.
    if (!Valid(index)) return false;
    // Must come before TCN_SELCHANGE, because the parent asks for the current selection while
    // handling it.
    m_selection = index;
    Changed(window);
    NotifyParentOf(window, TCN_SELCHANGE, notice);
    return true;
  }

 private:
  bool Valid(int index) const { return index >= 0 && index < static_cast<int>(m_tabs.size()); }
  static void Changed(const WindowRecord& window) { MarkWindowChanged(window.handle, kWindowState); }

  LRESULT Insert(const WindowRecord& window, int index, const TCITEMW& item) {
    if (index < 0) return -1;
    // An index past the end appends the tab, and the index actually used is returned.
    index = std::min(index, static_cast<int>(m_tabs.size()));
    Tab tab;
    Set(tab, item);
    m_tabs.insert(m_tabs.begin() + index, std::move(tab));
    // The selection stays with its tab: with tab 1 selected, inserting at 0 or 1 makes it 2. If
    // nothing was selected, tab 0 becomes selected, wherever the new tab went.
    if (m_selection >= index) ++m_selection;
    if (m_selection == -1) m_selection = 0;  // the first tab is selected
    Changed(window);
    return index;
  }

  bool Delete(const WindowRecord& window, int index) {
    if (!Valid(index)) return false;
    m_tabs.erase(m_tabs.begin() + index);
    // Deleting the selected tab leaves none selected, and the -1 then fails the next test. With
    // tab 2 selected, deleting tab 0 makes the selection 1.
    if (m_selection == index) m_selection = -1;
    if (m_selection > index) --m_selection;
    Changed(window);
    return true;
  }

  // Fields outside the mask keep their values, and a null text with TCIF_TEXT clears the text.
  static void Set(Tab& tab, const TCITEMW& item) {
    if (item.mask & TCIF_TEXT) tab.text = item.pszText ? item.pszText : u"";
    if (item.mask & TCIF_IMAGE) tab.image = item.iImage;
    if (item.mask & TCIF_PARAM) tab.data = item.lParam;
  }

  static BOOL Get(const Tab& tab, TCITEMW& item) {
    if (item.mask & TCIF_TEXT) CopyText(tab.text, item.pszText, item.cchTextMax);
    if (item.mask & TCIF_IMAGE) item.iImage = tab.image;
    if (item.mask & TCIF_PARAM) item.lParam = tab.data;
    return TRUE;
  }

  static LONG RowHeight(const WindowRecord& window) { return MetricsOf(FontOf(window.font)).height + kTabMargin; }

  // The index must be valid. A tab starts where the one before it ends, so the widths are summed
  // from the first. Example: texts 30 and 40 wide give tabs from 2 to 44 and from 44 to 96.
  CRect TabRect(const WindowRecord& window, int index) const {
    LONG left = kBorder;
    CRect rect;
    for (int each = 0; each <= index; ++each) {
      const LONG width =
          MeasureText(FontOf(window.font), m_tabs[static_cast<std::size_t>(each)].text).cx + 2 * kTabMargin;
      rect = CRect(left, 0, left + width, RowHeight(window));
      left += width;
    }
    return rect;
  }

  // Turns the control's rectangle into the area for its pages, or the reverse if `larger`. With a
  // font 14 high, (0, 0, 200, 100) becomes (2, 22, 198, 98), and `larger` turns that back.
  static void Adjust(const WindowRecord& window, bool larger, RECT& rect) {
    const LONG sign = larger ? -1 : 1;
    rect.left += sign * kBorder;
    rect.right -= sign * kBorder;
    rect.top += sign * (RowHeight(window) + kBorder);
    rect.bottom -= sign * kBorder;
  }

  std::vector<Tab> m_tabs;
  int m_selection = -1;
  HIMAGELIST m_images = nullptr;
};

}  // namespace

std::unique_ptr<WindowClass> MakeTabControlClass() { return std::make_unique<TabControlClass>(); }

bool ClickTab(HWND tabs, int index) {
  // Holding the shared pointer keeps the record alive through the notices, even if the parent
  // destroys the control in one of them.
  std::shared_ptr<WindowRecord> record = FindWindowRecord(tabs);
  // The cast gives null for a window of another class, and the click is then reported as not done.
  auto* control = record ? dynamic_cast<TabControlClass*>(record->behaviour.get()) : nullptr;
  return control && control->Choose(*record, index);
}

}  // namespace nx::ui
