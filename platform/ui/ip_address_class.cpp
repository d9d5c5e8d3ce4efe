// IPv4 address controls (control_messages.h says what they do): four fields typed into one
// at a time, each blank or a number within its range.
#include <algorithm>
#include <array>
#include <string>

#include "platform/text/format.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

constexpr int kFields = 4;
constexpr int kBlank = -1;
constexpr std::size_t kMaxDigits = 3;
constexpr char16_t kSelectAll = 0x01;  // Ctrl+A

class IpAddressClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case IPM_CLEARADDRESS:
        m_values.fill(kBlank);
        m_current = 0;
        Show(window);
        return 0;
      case IPM_SETADDRESS:
        for (int field = 0; field < kFields; ++field) {
          m_values[field] = static_cast<int>((static_cast<DWORD>(lParam) >> (8 * (kFields - 1 - field))) & 0xFF);
        }
        Show(window);
        return 0;
      case IPM_GETADDRESS: {
        DWORD address = 0;
        int filled = 0;
        for (int field = 0; field < kFields; ++field) {
          address = (address << 8) | static_cast<DWORD>(std::max(m_values[field], 0));
          if (m_values[field] != kBlank) ++filled;
        }
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = address;
        return filled;
      }
      case IPM_SETRANGE:
        if (wParam >= kFields) return FALSE;
        m_ranges[wParam] = {static_cast<int>(lParam & 0xFF), static_cast<int>((lParam >> 8) & 0xFF)};
        return TRUE;
      case IPM_SETFOCUS:
        m_current = wParam < kFields ? static_cast<int>(wParam) : FirstBlank();
        SetFocus(window.handle);
        return 0;
      case IPM_ISBLANK:
        return std::all_of(m_values.begin(), m_values.end(), [](int value) { return value == kBlank; }) ? TRUE : FALSE;
      case WM_SETTEXT:
        SetFromText(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
        Show(window);
        return TRUE;
      case WM_CHAR:
        Type(window, static_cast<char16_t>(wParam));
        return 0;
      case WM_KILLFOCUS:
        LeaveField(window);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CIPAddressCtrl>(); }

 private:
  int FirstBlank() const {
    const auto blank = std::find(m_values.begin(), m_values.end(), kBlank);
    return blank == m_values.end() ? 0 : static_cast<int>(blank - m_values.begin());
  }

  // The window text is the dotted form; blank fields are empty.
  void Show(WindowRecord& window) {
    std::u16string text;
    for (int field = 0; field < kFields; ++field) {
      if (field > 0) text += u'.';
      if (m_values[field] != kBlank) text += text::Format(u"%d", m_values[field]);
    }
    m_digits.clear();
    m_allSelected = false;
    window.text = text;
    MarkWindowChanged(window.handle, kWindowText);
  }

  void SetFromText(std::u16string_view text) {
    m_values.fill(kBlank);
    int field = 0;
    for (char16_t c : text) {
      if (c == u'.') {
        if (++field == kFields) break;
      } else if (c >= u'0' && c <= u'9') {
        const int value = std::max(m_values[field], 0) * 10 + (c - u'0');
        m_values[field] = std::min(value, 255);
      }
    }
  }

  void Changed(WindowRecord& window) {
    const std::u16string digits = m_digits;
    Show(window);
    m_digits = digits;
    NotifyParent(window, EN_CHANGE);
  }

  // The current field is left: its value is brought into its range, and the parent hears of it.
  void LeaveField(WindowRecord& window) {
    m_digits.clear();
    int& value = m_values[m_current];
    const auto [low, high] = m_ranges[m_current];
    NMIPADDRESS notice{};
    notice.iField = m_current;
    notice.iValue = value;
    NotifyParentOf(window, IPN_FIELDCHANGED, notice.hdr);
    const int given = notice.iValue == kBlank ? value : std::clamp(notice.iValue, 0, 255);
    const int kept = given == kBlank ? kBlank : std::clamp(given, low, high);
    if (kept != value) {
      value = kept;
      Changed(window);
    }
  }

  void Advance(WindowRecord& window) {
    LeaveField(window);
    if (m_current + 1 < kFields) ++m_current;
  }

  void Type(WindowRecord& window, char16_t c) {
    if (c == kSelectAll) {
      m_allSelected = true;
      return;
    }
    if (m_allSelected) {
      // What is typed over the whole address replaces it, from the first field on.
      m_allSelected = false;
      if ((c >= u'0' && c <= u'9') || c == u'\b') {
        m_values.fill(kBlank);
        m_current = 0;
        Changed(window);
        if (c == u'\b') return;
      }
    }
    if (c >= u'0' && c <= u'9') {
      if (m_digits.size() == kMaxDigits) Advance(window);
      m_digits += c;
      const int high = m_ranges[m_current].second;
      const int value = std::stoi(std::string(m_digits.begin(), m_digits.end()));
      m_values[m_current] = std::min(value, high);
      const bool full = m_digits.size() == kMaxDigits || value > high;
      Changed(window);
      if (full) Advance(window);
    } else if ((c == u'.' || c == u' ') && m_values[m_current] != kBlank) {
      Advance(window);
    } else if (c == u'\b') {
      if (!m_digits.empty()) {
        m_digits.pop_back();
        m_values[m_current] = m_digits.empty() ? kBlank : std::stoi(std::string(m_digits.begin(), m_digits.end()));
        Changed(window);
      } else if (m_values[m_current] != kBlank) {
        m_values[m_current] = kBlank;
        Changed(window);
      } else if (m_current > 0) {
        LeaveField(window);
        --m_current;
      }
    }
  }

  std::array<int, kFields> m_values{kBlank, kBlank, kBlank, kBlank};
  std::array<std::pair<int, int>, kFields> m_ranges{{{0, 255}, {0, 255}, {0, 255}, {0, 255}}};
  int m_current = 0;
  std::u16string m_digits;     // typed into the current field since it was entered
  bool m_allSelected = false;  // Ctrl+A: the next digit or Backspace replaces the address
};

}  // namespace

std::unique_ptr<WindowClass> MakeIpAddressClass() { return std::make_unique<IpAddressClass>(); }

}  // namespace nx::ui
