// Dialog boxes and static controls: the default behaviour with the right stand-in object.
#include "platform/ui/beep.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"

namespace nx::ui {
namespace {

class DialogClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == DM_SETDEFID) {
      m_defaultId = static_cast<WORD>(wParam);
      return TRUE;
    }
    if (message == DM_GETDEFID) return DefaultButton(window);
    if (message == WM_CLOSE) {
      // Closing a dialog box is pressing its Cancel button, posted; while that button is
      // disabled the close box only beeps.
      HWND cancel = ::GetDlgItem(window.handle, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(MB_OK);
      } else {
        PostMessageW(window.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      }
      return 0;
    }
    return WindowClass::Handle(window, message, wParam, lParam);
  }

 private:
  // The button DM_SETDEFID named, else the first default push button.
  LRESULT DefaultButton(const WindowRecord& window) const {
    if (m_defaultId) return MAKELONG(m_defaultId, DC_HASDEFID);
    for (HWND child : window.children) {
      if ((GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
          (SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
        return MAKELONG(static_cast<WORD>(GetDlgCtrlID(child)), DC_HASDEFID);
      }
    }
    return 0;
  }

  WORD m_defaultId = 0;
};

class StaticClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GETDLGCODE) return DLGC_STATIC;
    return WindowClass::Handle(window, message, wParam, lParam);
  }
  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CStatic>(); }
};

}  // namespace

std::unique_ptr<WindowClass> MakeDialogClass() { return std::make_unique<DialogClass>(); }
std::unique_ptr<WindowClass> MakeStaticClass() { return std::make_unique<StaticClass>(); }

}  // namespace nx::ui
