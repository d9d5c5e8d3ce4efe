// Buttons: push buttons, check boxes (two and three states), radio buttons and group boxes.
// A click (BM_CLICK) on an enabled button advances an automatic check box, checks an
// automatic radio button and unchecks the other radio buttons of its group, then tells the
// parent BN_CLICKED.
#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

DWORD TypeOf(const WindowRecord& window) { return window.style & BS_TYPEMASK; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

bool IsCheckable(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE || IsRadio(type);
}

bool HasThreeStates(DWORD type) { return type == BS_3STATE || type == BS_AUTO3STATE; }

// Holds the check state and image of one button. The type is read from the window style on each
// message, so a changed style takes effect with the next message.
class ButtonClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    const DWORD type = TypeOf(window);
    switch (message) {
      case BM_GETCHECK:
        return IsCheckable(type) ? m_check : BST_UNCHECKED;
      case BM_SETCHECK:
        if (IsCheckable(type)) {
          // A button with two states can't hold the indeterminate state, so that request becomes
          // checked. Setting a radio button this way leaves the others in its group alone; only a
          // click clears them.
          SetCheck(window,
                   wParam == BST_INDETERMINATE && !HasThreeStates(type) ? BST_CHECKED : static_cast<UINT>(wParam));
        }
        return 0;
      case BM_CLICK:
        // A disabled button ignores the click entirely: no state change and no BN_CLICKED.
        if (!(window.style & WS_DISABLED)) Click(window, type);
        return 0;
      case BM_SETIMAGE:
        if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON) return 0;
        MarkWindowChanged(window.handle, kWindowState);
        // The previous image goes back to the caller; nothing here frees it.
        return std::exchange(m_image, lParam);
      case BM_GETIMAGE:
        return m_image;
      case WM_GETDLGCODE:
        return DialogCode(type);
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CButton>(); }

 private:
  void SetCheck(const WindowRecord& window, UINT check) {
    // The window is marked as changed only when the state really differs, so setting the same
    // state again causes no update.
    if (std::exchange(m_check, check) != check) MarkWindowChanged(window.handle, kWindowState);
  }

  void Click(WindowRecord& window, DWORD type) {
    if (type == BS_AUTOCHECKBOX) SetCheck(window, m_check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED);
    // Cycles unchecked (0), checked (1), indeterminate (2) and back: from 2, (2 + 1) % 3 gives 0.
    if (type == BS_AUTO3STATE) SetCheck(window, (m_check + 1) % 3);
    if (type == BS_AUTORADIOBUTTON) {
      SetCheck(window, BST_CHECKED);
      for (HWND other : GroupOf(window.handle)) {
        // The group can hold other kinds of control, so each one is asked through its dialog code
        // whether it is a radio button before it is unchecked.
        if (other != window.handle && (SendMessageW(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
          SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
      }
    }
    // Sent last, so that a parent that reads the check states in its handler sees the new ones.
    // Types that are not automatic reach this with their state unchanged and leave the update to
    // the parent.
    NotifyParent(window, BN_CLICKED);
  }

  static LRESULT DialogCode(DWORD type) {
    if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DLGC_BUTTON;
  }

  UINT m_check = BST_UNCHECKED;
  LPARAM m_image = 0;
};

}  // namespace

std::unique_ptr<WindowClass> MakeButtonClass() { return std::make_unique<ButtonClass>(); }

}  // namespace nx::ui
