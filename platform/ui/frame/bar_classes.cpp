// The built-in behaviour of tool bars (buttons with a command, an image, a style, an enabled
// and checked state and a text, the button's tip, and the image list the images are taken
// from; a user's click on an enabled button tells the parent WM_COMMAND with the button's
// command) and status bars (parts, each with a right edge and a text).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/control_classes.h"
#include "platform/ui/frame/bar_messages.h"
#include "platform/ui/frame/control_bars.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

// The setters of a text, a state or the image list call this only when the stored value differs,
// so repeating a value on idle reports nothing; adding buttons and setting parts report each time
// they succeed.
void Changed(const WindowRecord& window) { MarkWindowChanged(window.handle, kWindowState); }

// m_buttons holds the buttons in bar order, separators included, and m_texts the text of the
// button at the same index. Messages address a button either by its command, through Find, or by
// its index, as TB_GETBUTTON does.
class ToolBarClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    const int id = static_cast<int>(wParam);
    switch (message) {
      case TB_ADDBUTTONSW: {
        const auto* added = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!added) return FALSE;
        m_buttons.insert(m_buttons.end(), added, added + wParam);
        // Gives the new buttons empty texts and leaves the others as they are; without it the
        // lookups into m_texts would run past its end.
        m_texts.resize(m_buttons.size());
        Changed(window);
        return TRUE;
      }
      case TB_SETBUTTONINFOW: {
        const auto* info = reinterpret_cast<const TBBUTTONINFOW*>(lParam);
        TBBUTTON* button = Find(id);
        if (!info || !button) return FALSE;
        if (info->dwMask & TBIF_TEXT) {
          std::u16string& text = m_texts[static_cast<std::size_t>(button - m_buttons.data())];
          // std::exchange hands back the old text while the right side refers to the new one, so
          // the two are compared after the assignment. A null pszText clears the text.
          if (std::exchange(text, info->pszText ? info->pszText : u"") != text) Changed(window);
        }
        return TRUE;
      }
      case TB_GETBUTTONTEXTW: {
        const TBBUTTON* button = Find(id);
        if (!button) return -1;
        const std::u16string& text = m_texts[static_cast<std::size_t>(button - m_buttons.data())];
        // Without a buffer only the length is answered, which lets ButtonTip size its string
        // first; a buffer needs room for that length plus one.
        if (auto* buffer = reinterpret_cast<WCHAR*>(lParam)) {
          std::copy(text.begin(), text.end(), buffer);
          buffer[text.size()] = u'\0';
        }
        return static_cast<LRESULT>(text.size());
      }
      case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(m_buttons.size());
      case TB_GETBUTTON:
        if (wParam >= m_buttons.size() || !lParam) return FALSE;
        *reinterpret_cast<TBBUTTON*>(lParam) = m_buttons[wParam];
        return TRUE;
      case TB_COMMANDTOINDEX:
        // Positions count separators: with commands 5, separator, 7 the answer for 7 is 2.
        return Find(id) ? Find(id) - m_buttons.data() : -1;
      case TB_ENABLEBUTTON:
        return SetState(window, id, TBSTATE_ENABLED, LOWORD(static_cast<DWORD>(lParam)) != 0);
      case TB_CHECKBUTTON:
        return SetState(window, id, TBSTATE_CHECKED, LOWORD(static_cast<DWORD>(lParam)) != 0);
      case TB_ISBUTTONENABLED:
        return Find(id) && (Find(id)->fsState & TBSTATE_ENABLED) ? TRUE : FALSE;
      case TB_ISBUTTONCHECKED:
        return Find(id) && (Find(id)->fsState & TBSTATE_CHECKED) ? TRUE : FALSE;
      case TB_SETIMAGELIST: {
        HIMAGELIST previous = std::exchange(m_images, reinterpret_cast<HIMAGELIST>(lParam));
        if (previous != m_images) Changed(window);
        return reinterpret_cast<LRESULT>(previous);
      }
      case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(m_images);
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CToolBar>(); }

  // A user's click on the button of a command.
  bool Click(WindowRecord& window, int id) {
    TBBUTTON* button = Find(id);
    if (!button || (button->fsStyle & TBSTYLE_SEP) || !(button->fsState & TBSTATE_ENABLED)) return false;
    // Toggles before the command is sent, so the parent's handler already reads the new state. A
    // state of 0x04 (enabled) becomes 0x05 (checked too), and the next click turns it back to
    // 0x04.
    if (button->fsStyle & TBSTYLE_CHECK) SetState(window, id, TBSTATE_CHECKED, !(button->fsState & TBSTATE_CHECKED));
    if (window.parent) {
      SendMessageW(window.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0),
                   reinterpret_cast<LPARAM>(window.handle));
    }
    return true;
  }

 private:
  // Separators are passed over, since the command 0 that SetButtons gives them would otherwise
  // answer a search for 0; among equal commands the first button wins. The pointer is good only
  // until buttons are added, which may move the vector's storage.
  TBBUTTON* Find(int id) {
    auto found = std::find_if(m_buttons.begin(), m_buttons.end(),
                              [&](const TBBUTTON& b) { return b.idCommand == id && !(b.fsStyle & TBSTYLE_SEP); });
    return found == m_buttons.end() ? nullptr : &*found;
  }

  LRESULT SetState(const WindowRecord& window, int id, BYTE bit, bool on) {
    TBBUTTON* button = Find(id);
    if (!button) return FALSE;
    const BYTE before = button->fsState;
    button->fsState = static_cast<BYTE>(on ? before | bit : before & ~bit);
    if (button->fsState != before) Changed(window);
    return TRUE;
  }

  std::vector<TBBUTTON> m_buttons;
  std::vector<std::u16string> m_texts;  // beside m_buttons
  HIMAGELIST m_images = nullptr;        // not owned
};

class StatusBarClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case SB_SETPARTS: {
        const auto* edges = reinterpret_cast<const int*>(lParam);
        // Refused before anything is touched. The limit of 256 matches the text messages, which
        // take the part from the low eight bits of wParam, 0 to 255.
        if (!edges || wParam == 0 || wParam > 256) return FALSE;
        // Parts that remain keep their text, so a new layout after a resize needs no texts sent
        // again; parts cut off lose theirs.
        m_parts.resize(wParam);
        for (std::size_t part = 0; part < wParam; ++part) m_parts[part].rightEdge = edges[part];
        Changed(window);
        return TRUE;
      }
      case SB_GETPARTS: {
        auto* edges = reinterpret_cast<int*>(lParam);
        // Copies no more edges than the caller asks for, but the answer is the full number of
        // parts; a null lParam asks for the number alone.
        for (std::size_t part = 0; edges && part < std::min<std::size_t>(wParam, m_parts.size()); ++part) {
          edges[part] = m_parts[part].rightEdge;
        }
        return static_cast<LRESULT>(m_parts.size());
      }
      case SB_SETTEXTW: {
        const std::size_t part = wParam & 0xFF;
        if (part >= m_parts.size()) return FALSE;
        std::u16string text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
        if (std::exchange(m_parts[part].text, std::move(text)) != m_parts[part].text) Changed(window);
        return TRUE;
      }
      case SB_GETTEXTLENGTHW:
        return (wParam & 0xFF) < m_parts.size() ? static_cast<LRESULT>(m_parts[wParam & 0xFF].text.size()) : 0;
      case SB_GETTEXTW: {
        if ((wParam & 0xFF) >= m_parts.size()) return 0;
        const std::u16string& text = m_parts[wParam & 0xFF].text;
        // The caller's buffer holds the text's length plus one, as the length message told.
        return CopyText(text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(text.size()) + 1);
      }
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CStatusBar>(); }

 private:
  struct Part {
    // -1 stands for the bar's right end.
    int rightEdge = -1;
    std::u16string text;
  };
  std::vector<Part> m_parts;
};

}  // namespace

std::unique_ptr<WindowClass> MakeToolBarClass() { return std::make_unique<ToolBarClass>(); }
std::unique_ptr<WindowClass> MakeStatusBarClass() { return std::make_unique<StatusBarClass>(); }

bool ClickToolBarButton(HWND toolBar, int id) {
  // Holding the record here keeps it alive through the click, whose command handler may destroy
  // the bar.
  std::shared_ptr<WindowRecord> record = FindWindowRecord(toolBar);
  auto* bar = record ? dynamic_cast<ToolBarClass*>(record->behaviour.get()) : nullptr;
  return bar && bar->Click(*record, id);
}

}  // namespace nx::ui
