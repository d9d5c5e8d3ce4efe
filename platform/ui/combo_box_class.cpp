// Combo boxes. A drop-down list (CBS_DROPDOWNLIST) shows its selected item; a drop-down
// (CBS_DROPDOWN) or simple combo box has an edit child, control ID 1001, that holds its
// text: choosing an item puts the item's text there, and what the user types there reaches
// the parent as CBN_EDITUPDATE and CBN_EDITCHANGE. A user's choice of an item tells the
// parent CBN_SELCHANGE. The list of a drop-down or drop-down list opens on CB_SHOWDROPDOWN
// (the user's press on the box, user_input.h), after the parent heard CBN_DROPDOWN, so that
// the parent may fill it first; choosing an item closes it again (CBN_CLOSEUP).
#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/item_list.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

constexpr ItemMessages kComboMessages{CB_ADDSTRING,    CB_INSERTSTRING, CB_DELETESTRING,    CB_RESETCONTENT,
                                      CB_GETCOUNT,     CB_GETCURSEL,    CB_SETCURSEL,       CB_GETLBTEXT,
                                      CB_GETLBTEXTLEN, CB_FINDSTRING,   CB_FINDSTRINGEXACT, CB_SELECTSTRING,
                                      CB_GETITEMDATA,  CB_SETITEMDATA};

constexpr DWORD kTypeMask = CBS_SIMPLE | CBS_DROPDOWN | CBS_DROPDOWNLIST;

class ComboBoxClass final : public WindowClass, public ChoosableList {
 public:
  void OnCreated(WindowRecord& window) override {
    m_items.BindWindow(window.handle);
    if ((window.style & kTypeMask) == CBS_DROPDOWNLIST) return;
    WindowCreation creation;
    creation.className = WC_EDIT;
    creation.style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | (window.style & WS_DISABLED);
    creation.rect = CRect(0, 0, window.rect.Width(), window.rect.Height());
    creation.parent = window.handle;
    creation.id = kComboEditId;
    m_edit = CreateWindowObject(creation, nullptr);
  }

  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (auto answer =
            HandleItemMessage(m_items, kComboMessages, (window.style & CBS_SORT) != 0, message, wParam, lParam)) {
      if (message == CB_SETCURSEL || message == CB_SELECTSTRING || message == CB_RESETCONTENT) ShowSelection();
      return *answer;
    }
    switch (message) {
      case WM_SETTEXT:
        return SetText(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
      case WM_GETTEXT:
        return CopyText(Text(), reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
      case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(Text().size());
      case CB_LIMITTEXT:
        if (!m_edit) return CB_ERR;
        SendMessageW(m_edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
      case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == m_edit && HIWORD(static_cast<DWORD>(wParam)) == EN_CHANGE &&
            !m_updatingEdit) {
          NotifyParent(window, CBN_EDITUPDATE);
          NotifyParent(window, CBN_EDITCHANGE);
        }
        return 0;
      case WM_ENABLE:
        if (m_edit) EnableWindow(m_edit, static_cast<BOOL>(wParam));
        return 0;
      case CB_SHOWDROPDOWN:
        ShowDropDown(window, wParam != FALSE);
        return TRUE;
      case CB_GETDROPPEDSTATE:
        return m_dropped ? TRUE : FALSE;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  bool Choose(WindowRecord& window, int index) override {
    if (!m_items.At(index)) return false;
    SendMessageW(window.handle, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    NotifyParent(window, CBN_SELCHANGE);
    ShowDropDown(window, false);
    return true;
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CComboBox>(); }

 private:
  std::u16string Text() const {
    if (m_edit) {
      CString text;
      if (CWnd* edit = CWnd::FromHandle(m_edit)) edit->GetWindowText(text);
      return std::u16string(static_cast<const WCHAR*>(text));
    }
    const ItemList::Item* selected = m_items.At(m_items.Selection());
    return selected ? selected->text : std::u16string();
  }

  void ShowDropDown(WindowRecord& window, bool open) {
    if ((window.style & kTypeMask) == CBS_SIMPLE || open == m_dropped) return;
    if (open) NotifyParent(window, CBN_DROPDOWN);
    m_dropped = open;
    if (!open) NotifyParent(window, CBN_CLOSEUP);
  }

  // The edit child shows the selected item's text.
  void ShowSelection() {
    if (!m_edit) return;
    const ItemList::Item* selected = m_items.At(m_items.Selection());
    SetEditText(selected ? selected->text.c_str() : u"");
  }

  // A drop-down list takes only the text of one of its items.
  LRESULT SetText(LPCWSTR text) {
    if (m_edit) {
      SetEditText(text);
      return TRUE;
    }
    const int found = m_items.Find(-1, text, true);
    if (found < 0) return CB_ERR;
    m_items.Select(found);
    return TRUE;
  }

  void SetEditText(LPCWSTR text) {
    m_updatingEdit = true;
    SetWindowTextW(m_edit, text);
    m_updatingEdit = false;
  }

  ItemList m_items;
  HWND m_edit = nullptr;
  bool m_updatingEdit = false;
  bool m_dropped = false;
};

}  // namespace

std::unique_ptr<WindowClass> MakeComboBoxClass() { return std::make_unique<ComboBoxClass>(); }

}  // namespace nx::ui
