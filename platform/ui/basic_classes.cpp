// Dialog boxes and static controls: the default behaviour with the right stand-in object.
#include "platform/ui/beep.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace nx::ui {
namespace {

class DialogClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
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
