// Up-down (spin) controls: a position within a range, moved by the arrows in steps of the
// first acceleration entry. With UDS_SETBUDDYINT the position is shown in the buddy window
// (UDS_AUTOBUDDY: the control before it in the dialog) as a number, with thousands
// separators unless UDS_NOTHOUSANDS, and read back from it before each step and each
// position query. A step asks the parent first (UDN_DELTAPOS, which may refuse it or
// change the delta), then tells it the new position (WM_VSCROLL, or WM_HSCROLL with
// UDS_HORZ). The range starts as 0 to 100 and may be inverted (lower above upper), which
// reverses the arrows.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/text/format.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

std::u16string WithThousands(std::u16string digits) {
  const std::size_t first = digits.starts_with(u'-') ? 1 : 0;
  for (std::size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, 1, u',');
  return digits;
}

class UpDownClass final : public WindowClass {
 public:
  void OnCreated(WindowRecord& window) override {
    if (window.style & UDS_AUTOBUDDY) m_buddy = GetWindow(window.handle, GW_HWNDPREV);
  }

  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case UDM_SETRANGE:
        m_lower = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
        m_upper = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
        MarkWindowChanged(window.handle, kWindowState);
        return 0;
      case UDM_GETRANGE:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_upper), static_cast<WORD>(m_lower)));
      case UDM_SETRANGE32:
        m_lower = static_cast<int>(wParam);
        m_upper = static_cast<int>(lParam);
        MarkWindowChanged(window.handle, kWindowState);
        return 0;
      case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int*>(wParam) = m_lower;
        if (lParam) *reinterpret_cast<int*>(lParam) = m_upper;
        return 0;
      case UDM_SETPOS:
        return static_cast<WORD>(SetPosition(window, static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)))));
      case UDM_SETPOS32:
        return SetPosition(window, static_cast<int>(lParam));
      case UDM_GETPOS: {
        const bool valid = ReadBuddy(window);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_position), valid ? 0 : 1));
      }
      case UDM_GETPOS32: {
        const bool valid = ReadBuddy(window);
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = valid ? FALSE : TRUE;
        return m_position;
      }
      case UDM_SETACCEL:
        if (wParam == 0 || !lParam) return FALSE;
        m_accel.assign(reinterpret_cast<const UDACCEL*>(lParam), reinterpret_cast<const UDACCEL*>(lParam) + wParam);
        return TRUE;
      case UDM_GETACCEL:
        if (lParam)
          std::copy_n(m_accel.begin(), std::min<std::size_t>(wParam, m_accel.size()),
                      reinterpret_cast<UDACCEL*>(lParam));
        return static_cast<LRESULT>(m_accel.size());
      case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(std::exchange(m_buddy, reinterpret_cast<HWND>(wParam)));
      case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(m_buddy);
      case UDM_SETBASE:
        if (wParam != 10 && wParam != 16) return 0;
        return std::exchange(m_base, static_cast<int>(wParam));
      case UDM_GETBASE:
        return m_base;
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  // One press of an arrow; false when the parent refused it.
  bool Step(WindowRecord& window, bool up) {
    ReadBuddy(window);
    int delta = static_cast<int>(m_accel.empty() ? 1 : m_accel.front().nInc);
    if (!up) delta = -delta;
    if (m_upper < m_lower) delta = -delta;
    NMUPDOWN change{{window.handle, window.id, UDN_DELTAPOS}, m_position, delta};
    if (SendMessageW(window.parent, WM_NOTIFY, window.id, reinterpret_cast<LPARAM>(&change)) != 0) return false;
    SetPosition(window, Wrapped(window, static_cast<long long>(m_position) + change.iDelta));
    const UINT scroll = (window.style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessageW(window.parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(m_position)),
                 reinterpret_cast<LPARAM>(window.handle));
    SendMessageW(window.parent, scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(m_position)),
                 reinterpret_cast<LPARAM>(window.handle));
    return true;
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CSpinButtonCtrl>(); }

 private:
  int Low() const { return std::min(m_lower, m_upper); }
  int High() const { return std::max(m_lower, m_upper); }

  int Wrapped(const WindowRecord& window, long long position) const {
    if (position >= Low() && position <= High()) return static_cast<int>(position);
    if (window.style & UDS_WRAP) return position > High() ? Low() : High();
    return static_cast<int>(std::clamp<long long>(position, Low(), High()));
  }

  // Returns the previous position.
  int SetPosition(const WindowRecord& window, int position) {
    const int previous = m_position;
    m_position = std::clamp(position, Low(), High());
    MarkWindowChanged(window.handle, kWindowState);
    if ((window.style & UDS_SETBUDDYINT) && m_buddy) SetWindowTextW(m_buddy, Shown(window).c_str());
    return previous;
  }

  std::u16string Shown(const WindowRecord& window) const {
    if (m_base == 16) return text::Format(u"0x%X", static_cast<unsigned>(m_position));
    const std::u16string digits = text::Format(u"%d", m_position);
    return (window.style & UDS_NOTHOUSANDS) ? digits : WithThousands(digits);
  }

  // Takes the position from the buddy's text; false when that is no number in range.
  bool ReadBuddy(const WindowRecord& window) {
    CWnd* buddy = CWnd::FromHandle(m_buddy);
    if (!(window.style & UDS_SETBUDDYINT) || !buddy) return true;
    CString shown;
    buddy->GetWindowText(shown);
    std::u16string digits(static_cast<const WCHAR*>(shown));
    std::erase(digits, u',');
    const bool hex = m_base == 16;
    if (hex && (digits.starts_with(u"0x") || digits.starts_with(u"0X"))) digits.erase(0, 2);
    if (digits.empty() || digits.size() > 11) return false;
    long long value = 0;
    const bool negative = !hex && digits.front() == u'-';
    if (negative && digits.size() == 1) return false;
    for (std::size_t at = negative ? 1 : 0; at < digits.size(); ++at) {
      const char16_t c = digits[at];
      const int digit = c >= u'0' && c <= u'9'          ? c - u'0'
                        : hex && c >= u'a' && c <= u'f' ? c - u'a' + 10
                        : hex && c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                        : -1;
      if (digit < 0) return false;
      value = value * (hex ? 16 : 10) + digit;
    }
    if (negative) value = -value;
    if (value < Low() || value > High()) return false;
    m_position = static_cast<int>(value);
    return true;
  }

  int m_lower = 0;
  int m_upper = 100;
  int m_position = 0;
  int m_base = 10;
  HWND m_buddy = nullptr;
  std::vector<UDACCEL> m_accel{{0, 1}};
};

}  // namespace

std::unique_ptr<WindowClass> MakeUpDownClass() { return std::make_unique<UpDownClass>(); }

bool StepUpDown(HWND upDown, int steps) {
  std::shared_ptr<WindowRecord> record = FindWindowRecord(upDown);
  auto* control = record ? dynamic_cast<UpDownClass*>(record->behaviour.get()) : nullptr;
  if (!control) return false;
  for (int step = 0; step < std::abs(steps); ++step) control->Step(*record, steps > 0);
  return true;
}

}  // namespace nx::ui
