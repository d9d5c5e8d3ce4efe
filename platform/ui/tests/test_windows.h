// Windows the user-interface tests build on: a top-level window that records the control
// notifications it receives, and helpers to make controls in it.
#pragma once

#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace nx::ui::testing {

struct Notification {
  UINT id;
  UINT code;
  friend bool operator==(const Notification&, const Notification&) = default;
};

class RecordingWindow : public CWnd {
 public:
  RecordingWindow() { CreateEx(0, u"TestFrame", u"Test", WS_POPUP | WS_VISIBLE, CRect(100, 50, 500, 350), nullptr, 0); }

  // A control of the window with the given class, style and ID.
  HWND Add(LPCWSTR className, DWORD style, UINT id, LPCWSTR text = u"") {
    return CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, 10, 10 + 30 * static_cast<int>(++m_count),
                           100, 24, m_hWnd, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
  }

  // Notifications with a given code, in order.
  std::vector<UINT> IdsWith(UINT code) const {
    std::vector<UINT> ids;
    for (const Notification& n : notifications) {
      if (n.code == code) ids.push_back(n.id);
    }
    return ids;
  }

  std::vector<Notification> notifications;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam) notifications.push_back({LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam))});
    return CWnd::OnCommand(wParam, lParam);
  }

 private:
  int m_count = 0;
};

}  // namespace nx::ui::testing
