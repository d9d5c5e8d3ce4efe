// Dialog boxes and static controls: the default behaviour with the right stand-in object,
// and the image of a picture static.
#include <optional>
#include <utility>

#include "platform/ui/beep.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/gdi.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_events.h"
#include "platform/ui/window_functions.h"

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

// The image type a picture static of the style shows; nothing for a text static.
std::optional<WPARAM> PictureTypeOf(const WindowRecord& window) {
  switch (window.style & SS_TYPEMASK) {
    case SS_ICON:
      return IMAGE_ICON;
    case SS_BITMAP:
      return IMAGE_BITMAP;
    default:
      return std::nullopt;
  }
}

class StaticClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_GETDLGCODE:
        return DLGC_STATIC;
      case STM_SETIMAGE:
        return SetImage(window, wParam, lParam);
      case STM_GETIMAGE:
        return PictureTypeOf(window) == wParam ? m_image : 0;
      case STM_SETICON:
        return SetImage(window, IMAGE_ICON, static_cast<LPARAM>(wParam));
      case STM_GETICON:
        return PictureTypeOf(window) == IMAGE_ICON ? m_image : 0;
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }
  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CStatic>(); }

 private:
  // Shows the image and sizes the control to it, as far as its size is known; the previous
  // image goes back to the caller, who owns both.
  LRESULT SetImage(const WindowRecord& window, WPARAM type, LPARAM image) {
    if (PictureTypeOf(window) != type) return 0;
    const LPARAM previous = std::exchange(m_image, image);
    if (previous != image) MarkWindowChanged(window.handle, kWindowState);
    const std::optional<BitmapSource> source = BitmapSourceOf(reinterpret_cast<HBITMAP>(image));
    if (source && source->size.cx > 0 && source->size.cy > 0) {
      SetWindowPos(window.handle, nullptr, 0, 0, source->size.cx, source->size.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return previous;
  }

  LPARAM m_image = 0;
};

}  // namespace

std::unique_ptr<WindowClass> MakeDialogClass() { return std::make_unique<DialogClass>(); }
std::unique_ptr<WindowClass> MakeStaticClass() { return std::make_unique<StaticClass>(); }

}  // namespace nx::ui
