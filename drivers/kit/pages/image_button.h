// CImageButton: a push button (BS_BITMAP) that shows one bitmap while it is enabled and
// another while it is disabled, switching as its enabled state changes.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/window_messages.h"

class CImageButton : public CButton {
 public:
  // The two bitmaps, shown from now on by the button's state.
  void SetImages(HBITMAP enabled, HBITMAP disabled) {
    m_enabled = enabled;
    m_disabled = disabled;
    ShowImage();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = CButton::WindowProc(message, wParam, lParam);
    if (message == WM_ENABLE) ShowImage();
    return result;
  }

 private:
  void ShowImage() {
    if (m_hWnd != nullptr) SetBitmap(IsWindowEnabled() ? m_enabled : m_disabled);
  }

  HBITMAP m_enabled = nullptr;
  HBITMAP m_disabled = nullptr;
};
