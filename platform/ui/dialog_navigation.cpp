// Keyboard navigation in dialogs (IsDialogMessageW, keyboard.h).
#include <algorithm>
#include <vector>

#include "platform/ui/control_messages.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"

namespace {

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

bool Reachable(HWND control) { return IsWindowVisible(control) && IsWindowEnabled(control); }

bool IsChildDialog(HWND window) {
  // The dialog class name has six characters and fits; a longer name is cut to seven and so cannot
  // match.
  WCHAR name[8] = {};
  GetClassNameW(window, name, 8);
  return std::u16string_view(name) == u"#32770" && (StyleOf(window) & WS_CHILD);
}

// The dialog's controls in tab order, those of child dialogs (property pages) in place.
void CollectControls(HWND parent, std::vector<HWND>& controls) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsChildDialog(child)) {
      // Going down at the page's own place makes Tab run from the control before the page through
      // the page and on to the control after it. A hidden or disabled page is left out with
      // everything in it.
      if (Reachable(child)) CollectControls(child, controls);
    } else {
      controls.push_back(child);
    }
  }
}

// Gives the control the focus as tabbing does: an edit's text is selected whole.
void FocusControl(HWND control) {
  SetFocus(control);
  // The control is asked first because EM_SETSEL has a meaning only for one that answers
  // DLGC_HASSETSEL; 0 to -1 is the whole text.
  if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
}

void Tab(HWND dialog, HWND from, bool backwards) {
  std::vector<HWND> controls;
  CollectControls(dialog, controls);
  std::erase_if(controls, [](HWND c) { return !(StyleOf(c) & WS_TABSTOP) || !Reachable(c); });
  if (controls.empty()) return;
  // The focus may be on a control inside the one that is a tab stop (a combo box's edit).
  auto at = std::find_if(controls.begin(), controls.end(), [&](HWND c) { return c == from || IsChild(c, from); });
  // With the focus on no tab stop, the step below must land on the first control going forwards
  // (-1 + 1 = 0) and on the last going backwards (0 - 1, wrapped).
  std::ptrdiff_t index = at == controls.end() ? (backwards ? 0 : -1) : at - controls.begin();
  const auto count = static_cast<std::ptrdiff_t>(controls.size());
  // The remainder of a negative number is negative in C++, hence the added count: of 3 controls,
  // going back from index 0 gives (-1 % 3 + 3) % 3 = 2.
  index = ((index + (backwards ? -1 : 1)) % count + count) % count;
  FocusControl(controls[static_cast<std::size_t>(index)]);
}

void Arrow(HWND from, bool backwards) {
  std::vector<HWND> group = nx::ui::GroupOf(from);
  // The control that has the focus stays even when it is not reachable, since the step is counted
  // from its place.
  std::erase_if(group, [&](HWND c) { return c != from && !Reachable(c); });
  auto at = std::find(group.begin(), group.end(), from);
  if (group.size() < 2 || at == group.end()) return;
  const auto count = static_cast<std::ptrdiff_t>(group.size());
  const std::ptrdiff_t index = ((at - group.begin() + (backwards ? -1 : 1)) % count + count) % count;
  HWND target = group[static_cast<std::size_t>(index)];
  FocusControl(target);
  // The type bits mean other things in other classes, so the control must also say that it is a
  // radio button. The click then selects it as the mouse would; other controls only get the focus.
  if ((StyleOf(target) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
      (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
    SendMessageW(target, BM_CLICK, 0, 0);
  }
}

// Presses the button of `id` in `dialog` as a click would, unless it is disabled.
void Press(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  // Only a disabled button stops the command. Without a control of that ID it is still sent, with
  // a null handle, so Escape reaches a dialog that has no cancel button.
  if (button && !IsWindowEnabled(button)) return;
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void Enter(HWND dialog, HWND from) {
  // A push button that has the focus is pressed itself, before the dialog's default button is
  // looked for.
  if (from && (SendMessageW(from, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    SendMessageW(from, BM_CLICK, 0, 0);
    return;
  }
  const LRESULT defaultId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  Press(dialog, HIWORD(static_cast<DWORD>(defaultId)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(defaultId)) : IDOK);
}

}  // namespace

BOOL IsDialogMessageW(HWND dialog, MSG* message) {
  if (!message || message->message != WM_KEYDOWN || !dialog) return FALSE;
  HWND target = message->hwnd;
  if (target != dialog && !IsChild(dialog, target)) return FALSE;
  const WPARAM key = message->wParam;
  const LRESULT wants = target ? SendMessageW(target, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(message)) : 0;
  // FALSE leaves the message to the caller, so the control receives the key as ordinary input.
  if (wants & DLGC_WANTALLKEYS) return FALSE;
  switch (key) {
    case VK_TAB:
      if (wants & DLGC_WANTTAB) return FALSE;
      Tab(dialog, target, GetKeyState(static_cast<int>(VK_SHIFT)) < 0);
      return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (wants & DLGC_WANTARROWS) return FALSE;
      Arrow(target, key == VK_LEFT || key == VK_UP);
      return TRUE;
    case VK_RETURN:
      // Both styles are needed for the edit to keep the key as a line break; with one alone, Enter
      // goes to the dialog.
      if ((StyleOf(target) & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN)) return FALSE;
      Enter(dialog, target);
      return TRUE;
    case VK_ESCAPE:
      Press(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}
