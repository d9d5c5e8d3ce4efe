/*
 * Turns a left-button release on a static text into a shell launch of its target.
 */
#include "server/ui/controls/hyperlink_ctrl.h"

#include <cstdint>

#include "platform/ui/shell_execute.h"

namespace nx::controls {
namespace {

// ShellExecute reports failure as a value of 32 or less.
constexpr std::intptr_t kShellSuccess = 32;

}  // namespace

bool CHyperLinkCtrl::Open() {
  CString target = m_target;
  if (target.IsEmpty()) GetWindowText(target);
  const auto result = ShellExecuteW(m_hWnd, u"open", target, nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<std::intptr_t>(result) > kShellSuccess;
}

LRESULT CHyperLinkCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      // A static without SS_NOTIFY would answer HTTRANSPARENT, and the click would go to the
      // parent.
      return HTCLIENT;
    case WM_LBUTTONUP:
      Open();
      break;
    default:
      break;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}

}  // namespace nx::controls
