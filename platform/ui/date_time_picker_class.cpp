// Date-time pickers (control_messages.h says what they do): a calendar time shown in a
// format, which a user changes by typing a text the format reads.
#include <optional>
#include <string>

#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/date_time_format.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

constexpr char16_t kSelectAll = 0x01;  // Ctrl+A
constexpr const char16_t* kDateFormat = u"M/d/yyyy";
constexpr const char16_t* kTimeFormat = u"h:mm:ss tt";

bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
         a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

class DateTimePickerClass final : public WindowClass {
 public:
  void OnCreated(WindowRecord& window) override {
    GetLocalTime(&m_time);
    m_time.wMilliseconds = 0;
    m_format = StyleFormat(window);
    Show(window);
  }

  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case DTM_GETSYSTEMTIME:
        if (lParam == 0) return GDT_ERROR;
        *reinterpret_cast<SYSTEMTIME*>(lParam) = m_time;
        return GDT_VALID;
      case DTM_SETSYSTEMTIME: {
        if (wParam != GDT_VALID || lParam == 0) return FALSE;
        SYSTEMTIME time = *reinterpret_cast<const SYSTEMTIME*>(lParam);
        time.wMilliseconds = 0;
        if (!NormalizeSystemTime(time)) return FALSE;
        m_time = time;
        Show(window);
        return TRUE;
      }
      case DTM_SETFORMATW:
        m_format = lParam != 0 ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : StyleFormat(window);
        Show(window);
        return TRUE;
      case WM_SETTEXT:
        return FALSE;  // the text follows the time
      case WM_CHAR:
        Type(window, static_cast<char16_t>(wParam));
        return 0;
      case WM_KILLFOCUS:
        Show(window);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CDateTimeCtrl>(); }

 private:
  static std::u16string StyleFormat(const WindowRecord& window) {
    return (window.style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT ? kTimeFormat : kDateFormat;
  }

  // The time in the format; typing starts again from it.
  void Show(WindowRecord& window) {
    m_typed.reset();
    SetText(window, FormatDateTime(m_format, m_time));
  }

  static void SetText(WindowRecord& window, std::u16string text) {
    if (window.text == text) return;
    window.text = std::move(text);
    MarkWindowChanged(window.handle, kWindowText);
  }

  void Type(WindowRecord& window, char16_t c) {
    if (c == kSelectAll) {
      m_typed = std::u16string();
      return;
    }
    if (!m_typed) m_typed = window.text;
    if (c == u'\b') {
      if (!m_typed->empty()) m_typed->pop_back();
    } else if (c >= u' ') {
      *m_typed += c;
    } else {
      return;
    }
    SetText(window, *m_typed);
    const std::optional<SYSTEMTIME> read = ParseDateTime(m_format, *m_typed, m_time);
    if (!read || SameTime(*read, m_time)) return;
    m_time = *read;
    NMDATETIMECHANGE notice{};
    notice.dwFlags = static_cast<DWORD>(GDT_VALID);
    notice.st = m_time;
    NotifyParentOf(window, DTN_DATETIMECHANGE, notice.nmhdr);
  }

  SYSTEMTIME m_time{};
  std::u16string m_format;
  std::optional<std::u16string> m_typed;  // typed since the time was last shown
};

}  // namespace

std::unique_ptr<WindowClass> MakeDateTimePickerClass() { return std::make_unique<DateTimePickerClass>(); }

}  // namespace nx::ui
