/*
 * Flattens a menu into a list of entries, lays them out as buttons in columns and waits for an
 * answer. ShowPopupMenuWindow builds the window, whose constructor collects the entries, measures
 * them and creates the controls, then runs a message loop until m_chosen has a value or a window
 * is gone. A button press, Escape and WM_CLOSE merely set m_chosen, which the loop then notices.
 * An empty m_chosen means undecided, 0 means dismissed.
 */
#include "platform/ui_web/popup_menu_window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control_messages.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/window.h"
#include "platform/ui/window_events.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_messages.h"

namespace nx::ui::web {
namespace {

constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 7;
constexpr int kCharWidth = 7;
constexpr int kMinWidth = 120;
constexpr int kMargin = 4;
// Counted over the whole flattened menu, nested popups and separators included.
constexpr int kMaxItems = 200;

struct Entry {
  UINT command;  // 0: a separator
  std::u16string text;
  bool grey;
};

// The menu's commands and separators, those of nested popups after their popup's text.
void Collect(HMENU menu, const std::u16string& prefix, int depth, std::vector<Entry>& out) {
  // Advances for separators too, since GetSubMenu takes the item's position in the menu.
  int position = 0;
  for (const ShownMenuItem& item : MenuItems(menu)) {
    HMENU popup = GetSubMenu(menu, position++);
    if (out.size() >= kMaxItems) return;
    if ((item.state & MF_SEPARATOR) != 0) {
      out.push_back({0, u"", false});
    } else if (popup != nullptr) {
      // The popup's own text becomes a prefix, cut at the tab that precedes a shortcut: Open
      // inside File gets "File > Open". Popups more than eight levels below the menu are left out,
      // which bounds the recursion.
      if (depth < 8) Collect(popup, prefix + item.text.substr(0, item.text.find(u'\t')) + u" > ", depth + 1, out);
    } else {
      out.push_back({item.id, prefix + item.text, (item.state & (MF_GRAYED | MF_DISABLED)) != 0});
    }
  }
}

int HeightOf(const Entry& entry) { return entry.command == 0 ? kSeparatorHeight : kItemHeight; }

// The entries in columns of at most `height` pixels each (a menu taller than the screen goes on
// in a column beside it, so that every entry can be reached): the index of each column's first.
std::vector<std::size_t> ColumnStarts(const std::vector<Entry>& entries, int height) {
  std::vector<std::size_t> starts{0};
  int used = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The test for used > 0 keeps an entry taller than the height from leaving an empty column
    // before it. With height 50, two items of 22 reach 44 and a third would reach 66, so the
    // starts are 0 and 2.
    if (used > 0 && used + HeightOf(entries[i]) > height) {
      starts.push_back(i);
      used = 0;
    }
    used += HeightOf(entries[i]);
  }
  return starts;
}

// `rect` moved inside `area` as far as it fits, its top left corner kept inside.
CPoint KeptInside(const CRect& rect, const CRect& area) {
  CPoint place(rect.left, rect.top);
  // The maximum is taken last, so a window wider than the area begins at its left edge: width 1000
  // in an area from 0 to 800 gives -200, then 0.
  place.x = std::max(area.left, std::min<LONG>(place.x, area.right - rect.Width()));
  place.y = std::max(area.top, std::min<LONG>(place.y, area.bottom - rect.Height()));
  return place;
}

class PopupMenuWindow : public CWnd {
 public:
  PopupMenuWindow(HMENU menu, HWND owner) {
    std::vector<Entry> entries;
    Collect(menu, u"", 0, entries);
    const CRect screen = ScreenArea();
    // The margins above and below are taken off here because the window adds them to its tallest
    // column.
    const std::vector<std::size_t> starts = ColumnStarts(entries, screen.Height() - kMargin * 2);
    std::size_t longest = 0;
    int tallest = 0;
    for (std::size_t column = 0; column < starts.size(); ++column) {
      const std::size_t end = column + 1 < starts.size() ? starts[column + 1] : entries.size();
      int height = 0;
      for (std::size_t i = starts[column]; i < end; ++i) {
        longest = std::max(longest, entries[i].text.size());
        height += HeightOf(entries[i]);
      }
      tallest = std::max(tallest, height);
    }
    // All columns share the width of the longest text. Up to 16 characters fit the minimum of 120;
    // 20 need 20 * 7 + 8 = 148.
    const int columnWidth = std::max(kMinWidth, static_cast<int>(longest) * kCharWidth + kMargin * 2);
    const int width = static_cast<int>(starts.size()) * columnWidth + kMargin * 2;
    CreateEx(0, kPopupMenuClass, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, tallest + kMargin * 2),
             CWnd::FromHandle(owner), 0);
    if (m_hWnd == nullptr) return;
    CenterWindow();
    CRect placed;
    GetWindowRect(&placed);
    // Centering can leave a large menu partly off the screen, so its place is corrected
    // afterwards.
    const CPoint inside = KeptInside(placed, screen);
    SetWindowPos(nullptr, inside.x, inside.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND first = nullptr;
    std::size_t column = 0;
    int top = kMargin;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (column + 1 < starts.size() && i == starts[column + 1]) {
        ++column;
        top = kMargin;
      }
      const Entry& entry = entries[i];
      const int left = kMargin + static_cast<int>(column) * columnWidth;
      if (entry.command == 0) {
        CreateWindowExW(0, WC_STATIC, u"", WS_CHILD | WS_VISIBLE, left, top + 3, columnWidth, 1, m_hWnd, nullptr,
                        nullptr, nullptr);
        top += kSeparatorHeight;
        continue;
      }
      HWND item = CreateWindowExW(
          0, WC_BUTTON, entry.text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | (entry.grey ? WS_DISABLED : 0), left,
          top, columnWidth, kItemHeight, m_hWnd, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(entry.command)),
          nullptr, nullptr);
      m_commands.push_back(entry.command);
      if (first == nullptr && !entry.grey) first = item;
      top += kItemHeight;
    }
    if (first != nullptr) ::SetFocus(first);
  }

  std::optional<UINT> chosen() const { return m_chosen; }

  BOOL PreTranslateMessage(MSG* message) override {
    // Escape has to be caught before IsDialogMessageW, which would turn it into an IDCANCEL
    // command instead of a dismissal.
    if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE) {
      m_chosen = 0;
      return TRUE;
    }
    return IsDialogMessageW(m_hWnd, message);
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    // A control's notification carries its window in lParam, a menu's or accelerator's carries
    // zero. The ID must also belong to one of the buttons made above.
    if (lParam != 0 && std::find(m_commands.begin(), m_commands.end(), id) != m_commands.end()) m_chosen = id;
    return TRUE;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) {
      // The message stops here, so the window stays up until the loop has seen the answer.
      m_chosen = 0;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::vector<UINT> m_commands;
  std::optional<UINT> m_chosen;
};

}  // namespace

UINT ShowPopupMenuWindow(HMENU menu, HWND owner) {
  PopupMenuWindow window(menu, owner);
  if (window.m_hWnd == nullptr) return 0;
  FlushWindowChanges();
  // The loop also ends when the menu's window or its owner is destroyed without a choice; value_or
  // then gives 0.
  RunMessageLoop(
      [&] { return window.chosen().has_value() || !::IsWindow(window.m_hWnd) || (owner && !::IsWindow(owner)); });
  return window.chosen().value_or(0);
}

}  // namespace nx::ui::web
