// Edit controls: text with a selection, a length limit and a modified flag. Typed
// characters (WM_CHAR) replace the selection; Backspace deletes; Ctrl+C, Ctrl+V and Ctrl+X
// become WM_COPY, WM_PASTE and WM_CUT (sent to the control, so a subclass sees them too).
// Every change of the text tells the parent EN_UPDATE and EN_CHANGE, except that a
// multiline edit given its text by WM_SETTEXT tells only EN_UPDATE. A character that does not fit the limit, or a
// non-digit in an ES_NUMBER edit, is refused with a beep.
#include <algorithm>

#include "platform/text/chars.h"
#include "platform/ui/beep.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

constexpr std::size_t kDefaultLimit = 32767;
constexpr std::size_t kLargestLimit = 0x7FFFFFFE;

constexpr WCHAR kBackspace = 0x08;
constexpr WCHAR kSelectAll = 0x01;  // Ctrl+A
constexpr WCHAR kCopy = 0x03;       // Ctrl+C
constexpr WCHAR kPaste = 0x16;      // Ctrl+V
constexpr WCHAR kCut = 0x18;        // Ctrl+X
constexpr WCHAR kReturn = 0x0D;

class EditClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_SETTEXT:
        window.text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
        m_start = m_end = 0;
        m_modified = false;
        MarkWindowChanged(window.handle, kWindowText | kWindowState);
        NotifyParent(window, EN_UPDATE);
        if (!Multiline(window)) NotifyParent(window, EN_CHANGE);
        return TRUE;
      case WM_CHAR:
        Type(window, static_cast<WCHAR>(wParam));
        return 0;
      case WM_PASTE:
        if (!ReadOnly(window)) {
          if (auto text = ReadClipboardText(window.handle)) Insert(window, SingleLine(window, *text), false);
        }
        return 0;
      case WM_COPY:
        if (m_start != m_end) WriteClipboardText(window.handle, Selection(window));
        return 0;
      case WM_CUT:
        if (m_start != m_end && !ReadOnly(window) && WriteClipboardText(window.handle, Selection(window))) {
          Insert(window, u"", false);
        }
        return 0;
      case WM_CLEAR:
        if (!ReadOnly(window)) Insert(window, u"", false);
        return 0;
      case EM_LIMITTEXT:
        m_limit = wParam == 0 ? kLargestLimit : static_cast<std::size_t>(wParam);
        return 0;
      case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_limit);
      case EM_SETSEL:
        Select(window, static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
      case EM_GETSEL:
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(m_start);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(m_end);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<std::size_t>(m_start, 0xFFFF)),
                                             static_cast<WORD>(std::min<std::size_t>(m_end, 0xFFFF))));
      case EM_REPLACESEL:
        Insert(window, lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"", false);
        return 0;
      case EM_GETMODIFY:
        return m_modified ? TRUE : FALSE;
      case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
      case EM_SETREADONLY:
        window.style = wParam ? window.style | ES_READONLY : window.style & ~ES_READONLY;
        MarkWindowChanged(window.handle, kWindowStyle);
        return TRUE;
      case WM_SETFOCUS:
        NotifyParent(window, EN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        NotifyParent(window, EN_KILLFOCUS);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CEdit>(); }

 private:
  static bool ReadOnly(const WindowRecord& window) { return (window.style & ES_READONLY) != 0; }
  static bool Multiline(const WindowRecord& window) { return (window.style & ES_MULTILINE) != 0; }

  // A single-line edit takes pasted text up to its first line break.
  static std::u16string SingleLine(const WindowRecord& window, std::u16string text) {
    if (!Multiline(window)) text.resize(std::min(text.size(), text.find_first_of(u"\r\n")));
    return text;
  }

  std::u16string Selection(const WindowRecord& window) const { return window.text.substr(m_start, m_end - m_start); }

  void Type(WindowRecord& window, WCHAR ch) {
    switch (ch) {
      case kSelectAll:
        Select(window, 0, -1);
        return;
      case kCopy:
        SendMessageW(window.handle, WM_COPY, 0, 0);
        return;
      case kPaste:
        SendMessageW(window.handle, WM_PASTE, 0, 0);
        return;
      case kCut:
        SendMessageW(window.handle, WM_CUT, 0, 0);
        return;
      case kBackspace:
        Backspace(window);
        return;
      case kReturn:
        if (Multiline(window)) Insert(window, u"\r\n", true);
        return;
      default:
        break;
    }
    if (ch < 0x20) return;
    if (ReadOnly(window) || ((window.style & ES_NUMBER) && !text::IsDigit(ch))) {
      MessageBeep(MB_OK);
      return;
    }
    Insert(window, std::u16string(1, ch), true);
  }

  void Backspace(WindowRecord& window) {
    if (ReadOnly(window)) {
      MessageBeep(MB_OK);
      return;
    }
    if (m_start == m_end && m_start > 0) --m_start;
    Insert(window, u"", true);
  }

  // Replaces the selection. A user's text that does not fit the limit is refused whole;
  // other text is cut to fit.
  void Insert(WindowRecord& window, std::u16string_view text, bool typed) {
    const std::size_t kept = window.text.size() - (m_end - m_start);
    const std::size_t room = kept < m_limit ? m_limit - kept : 0;
    if (text.size() > room) {
      NotifyParent(window, EN_MAXTEXT);
      if (typed) {
        MessageBeep(MB_OK);
        return;
      }
      text = text.substr(0, room);
    }
    if (text.empty() && m_start == m_end) return;
    window.text.replace(m_start, m_end - m_start, text);
    m_start = m_end = m_start + text.size();
    m_modified = true;
    MarkWindowChanged(window.handle, kWindowText | kWindowState);
    Changed(window);
  }

  // EM_SETSEL: -1 as start removes the selection, -1 as end reaches the end of the text.
  void Select(const WindowRecord& window, int start, int end) {
    const std::size_t length = window.text.size();
    auto clamp = [length](int at) { return at < 0 ? length : std::min(static_cast<std::size_t>(at), length); };
    const std::size_t before[] = {m_start, m_end};
    if (start == -1) {
      m_start = m_end;
    } else {
      const std::size_t a = clamp(start);
      const std::size_t b = clamp(end);
      m_start = std::min(a, b);
      m_end = std::max(a, b);
    }
    if (before[0] != m_start || before[1] != m_end) MarkWindowChanged(window.handle, kWindowState);
  }

  static void Changed(const WindowRecord& window) {
    NotifyParent(window, EN_UPDATE);
    NotifyParent(window, EN_CHANGE);
  }

  std::size_t m_limit = kDefaultLimit;
  std::size_t m_start = 0;
  std::size_t m_end = 0;
  bool m_modified = false;
};

}  // namespace

std::unique_ptr<WindowClass> MakeEditClass() { return std::make_unique<EditClass>(); }

}  // namespace nx::ui
