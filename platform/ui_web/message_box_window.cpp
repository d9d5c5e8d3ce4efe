#include "platform/ui_web/message_box_window.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/control_messages.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/window.h"
#include "platform/ui/window_events.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_messages.h"

namespace nx::ui::web {
namespace {

// The box's measures in pixels; the text's size is estimated from average character cells,
// the page wraps it within its width.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kCharWidth = 7;
constexpr int kLineHeight = 16;
constexpr int kMinTextWidth = 160;
constexpr int kMaxTextWidth = 420;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kCaptionHeight = 24;

std::u16string_view ButtonText(int answer) {
  switch (answer) {
    case IDOK:
      return u"OK";
    case IDCANCEL:
      return u"Cancel";
    case IDABORT:
      return u"&Abort";
    case IDRETRY:
      return u"&Retry";
    case IDIGNORE:
      return u"&Ignore";
    case IDYES:
      return u"&Yes";
    case IDNO:
      return u"&No";
    default:
      return u"";
  }
}

std::u16string_view IconSymbol(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
      return u"\u26D4";
    case MB_ICONQUESTION:
      return u"?";
    case MB_ICONEXCLAMATION:
      return u"\u26A0";
    case MB_ICONASTERISK:
      return u"\u2139";
    default:
      return u"";
  }
}

// The text's lines, each as wide as its characters or wrapped at `width`.
SIZE TextSize(std::u16string_view text) {
  std::size_t longest = 0;
  std::vector<std::size_t> lengths;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(u'\n', start);
    const std::size_t length = (end == std::u16string_view::npos ? text.size() : end) - start;
    lengths.push_back(length);
    longest = std::max(longest, length);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  const int width = std::clamp(static_cast<int>(longest) * kCharWidth, kMinTextWidth, kMaxTextWidth);
  int lines = 0;
  for (const std::size_t length : lengths)
    lines += std::max(1, (static_cast<int>(length) * kCharWidth + width - 1) / width);
  return {width, lines * kLineHeight};
}

class MessageBoxWindow : public CWnd {
 public:
  explicit MessageBoxWindow(const MessageBoxRequest& box) : m_buttons(MessageBoxButtons(box.style)) {
    const std::u16string_view icon = IconSymbol(box.style);
    const SIZE text = TextSize(box.text);
    const int textLeft = kMargin + (icon.empty() ? 0 : kIconSize + kMargin);
    const int buttonsWidth = static_cast<int>(m_buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    const int width = std::max(textLeft + text.cx, buttonsWidth) + kMargin;
    const int textHeight = std::max<int>(text.cy, icon.empty() ? 0 : kIconSize);
    const int buttonTop = kMargin + textHeight + kMargin;
    const int height = buttonTop + kButtonHeight + kMargin + kCaptionHeight;
    const std::u16string caption = box.caption.empty() ? std::u16string(u"Error") : box.caption;
    CreateEx(0, u"#32770", caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, CRect(0, 0, width, height),
             CWnd::FromHandle(box.owner), 0);
    if (m_hWnd == nullptr) return;
    CenterWindow();
    if (!icon.empty())
      AddControl(WC_STATIC, std::u16string(icon), 0, kMessageBoxIconId, {kMargin, kMargin, kIconSize, kIconSize});
    AddControl(WC_STATIC, box.text, 0, kMessageBoxTextId, {textLeft, kMargin, text.cx, text.cy});

    const int defaultIndex = static_cast<int>((box.style & MB_DEFMASK) >> 8);
    int left = (width - buttonsWidth) / 2;
    HWND focus = nullptr;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
      const bool isDefault =
          static_cast<int>(i) == (defaultIndex < static_cast<int>(m_buttons.size()) ? defaultIndex : 0);
      HWND button = AddControl(WC_BUTTON, std::u16string(ButtonText(m_buttons[i])),
                               (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
                               static_cast<UINT>(m_buttons[i]), {left, buttonTop, kButtonWidth, kButtonHeight});
      if (isDefault) focus = button;
      left += kButtonWidth + kButtonGap;
    }
    if (focus != nullptr) ::SetFocus(focus);
  }

  std::optional<int> answer() const { return m_answer; }

  BOOL PreTranslateMessage(MSG* message) override { return IsDialogMessageW(m_hWnd, message); }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    Answer(LOWORD(static_cast<DWORD>(wParam)));
    return TRUE;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) {
      Answer(IDCANCEL);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  HWND AddControl(LPCWSTR className, const std::u16string& text, DWORD style, UINT id, RECT place) {
    return AddWindowControl(m_hWnd, className, text, style, id, place);
  }

  bool Has(int answer) const { return std::find(m_buttons.begin(), m_buttons.end(), answer) != m_buttons.end(); }

  // A button's answer; Cancel also from the keyboard and the close box, where the box has it.
  void Answer(int id) {
    if (Has(id)) {
      m_answer = id;
    } else if (id == IDCANCEL && m_buttons == std::vector<int>{IDOK}) {
      m_answer = IDOK;
    }
  }

  std::vector<int> m_buttons;
  std::optional<int> m_answer;
};

}  // namespace

HWND AddWindowControl(HWND window, LPCWSTR className, const std::u16string& text, DWORD style, UINT id, RECT place) {
  return CreateWindowExW(0, className, text.c_str(), style | WS_CHILD | WS_VISIBLE, place.left, place.top, place.right,
                         place.bottom, window, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr,
                         nullptr);
}

int ShowMessageBoxWindow(const MessageBoxRequest& box) {
  MessageBoxWindow window(box);
  if (window.m_hWnd == nullptr) return DefaultMessageBoxAnswer(box.style);
  FlushWindowChanges();
  RunMessageLoop([&window] { return window.answer().has_value() || !::IsWindow(window.m_hWnd); });
  return window.answer().value_or(DefaultMessageBoxAnswer(box.style));
}

}  // namespace nx::ui::web
