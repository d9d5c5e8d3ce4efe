// List boxes: items with data and one selection. A user's choice tells the parent
// LBN_SELCHANGE when the box has LBS_NOTIFY.
#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/item_list.h"

namespace nx::ui {
namespace {

// Positional: the order must be that of the fields of ItemMessages. All are UINT, so a swapped
// pair would still compile.
constexpr ItemMessages kListMessages{LB_ADDSTRING,   LB_INSERTSTRING, LB_DELETESTRING,    LB_RESETCONTENT,
                                     LB_GETCOUNT,    LB_GETCURSEL,    LB_SETCURSEL,       LB_GETTEXT,
                                     LB_GETTEXTLEN,  LB_FINDSTRING,   LB_FINDSTRINGEXACT, LB_SELECTSTRING,
                                     LB_GETITEMDATA, LB_SETITEMDATA};

// The item messages are answered from m_items; Choose comes back through the same path by sending
// one of them to its own window.
class ListBoxClass final : public WindowClass, public ChoosableList {
 public:
  void OnCreated(WindowRecord& window) override { m_items.BindWindow(window.handle); }

  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    // Tests whether there is an answer, not its value: 0 and -1 are answers too and must not fall
    // through to the base class.
    if (auto answer =
            HandleItemMessage(m_items, kListMessages, (window.style & LBS_SORT) != 0, message, wParam, lParam)) {
      return *answer;
    }
    if (message == WM_GETDLGCODE) return DLGC_WANTARROWS | DLGC_WANTCHARS;
    return WindowClass::Handle(window, message, wParam, lParam);
  }

  bool Choose(WindowRecord& window, int index) override {
    if (!m_items.At(index)) return false;
    // The selection is set before the parent is told, so a parent that asks for LB_GETCURSEL while
    // handling LBN_SELCHANGE gets the new index. Choosing the item already selected notifies
    // again.
    SendMessageW(window.handle, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (window.style & LBS_NOTIFY) NotifyParent(window, LBN_SELCHANGE);
    return true;
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CListBox>(); }

 private:
  ItemList m_items;
};

}  // namespace

std::unique_ptr<WindowClass> MakeListBoxClass() { return std::make_unique<ListBoxClass>(); }

bool ChooseListItem(HWND box, int index) {
  std::shared_ptr<WindowRecord> record = FindWindowRecord(box);
  // A cast across to the second base class: null, and so false, for a window of another kind. The
  // record is held until Choose returns, as the parent's handler may destroy the box.
  auto* list = record ? dynamic_cast<ChoosableList*>(record->behaviour.get()) : nullptr;
  return list && list->Choose(*record, index);
}

}  // namespace nx::ui
