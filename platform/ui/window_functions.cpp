/*
 * Carries out the by-handle window calls on the WindowRecord behind each handle. Most of them pass
 * a lambda to AskOwnerThread, and a lambda that changes state updates the record first, marks the
 * change with MarkWindowChanged and then sends the matching message, so a handler already sees the
 * new state. Text and button calls only send messages and leave the answer to the window. The
 * dialog calls turn an ID into a handle with GetDlgItem and go on by handle. Screen positions all
 * come from ClientToScreen, which adds up offsets along the chain of parents.
 */
#include "platform/ui/window_functions.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "platform/sync/current_thread.h"
#include "platform/text/compare.h"
#include "platform/text/format.h"
#include "platform/text/numbers.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/menu.h"
#include "platform/ui/owner_thread.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_dispatch.h"
#include "platform/ui/window_events.h"

namespace {

using nx::ui::AskOwnerThread;
using nx::ui::FindWindowRecord;
using nx::ui::WindowRecord;

// The record of a window of the calling thread, or null.
std::shared_ptr<WindowRecord> OwnRecord(HWND window) {
  // An unknown handle and a window of another thread both give null, so SetFocus refuses either
  // with one test.
  auto record = FindWindowRecord(window);
  return record && record->thread == GetCurrentThreadId() ? record : nullptr;
}

// The list of siblings the window is in, or null for a top-level window.
const std::vector<HWND>* SiblingsOf(const WindowRecord& record) {
  // The pointer leads into the parent's record and does not keep that record alive. Use it at once
  // on the owning thread, before any message that could change the list or destroy the parent.
  auto parent = FindWindowRecord(record.parent);
  return parent ? &parent->children : nullptr;
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menuOrId, HINSTANCE, LPVOID param) {
  nx::ui::WindowCreation creation;
  creation.exStyle = exStyle;
  creation.className = className ? className : u"";
  creation.text = text;
  creation.style = style;
  creation.rect = CRect(x, y, x + width, y + height);
  creation.parent = parent;
  creation.id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(menuOrId));
  creation.param = param;
  // With no CWnd handler given, the window's messages go to the built-in behaviour of its class,
  // WM_CREATE included.
  HWND window = nx::ui::CreateWindowObject(creation, nullptr);
  // For a child the value was its control ID, taken above. For a top-level window it is a menu,
  // set only once creation has succeeded, so WM_CREATE is handled before this menu is in place.
  if (window && !(style & WS_CHILD) && menuOrId) {
    SetMenu(window, menuOrId);
  }
  return window;
}

// The text travels as a message, so the window's own handler decides what is stored and whether
// the call succeeded. The pointer need only stay valid until the call returns.
BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // Terminated before asking, so a window that does not answer WM_GETTEXT leaves an empty string
  // and not old contents.
  buffer[0] = 0;
  return static_cast<int>(
      SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window) { return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)); }

int GetClassNameW(HWND window, LPWSTR buffer, int maxCount) {
  auto record = FindWindowRecord(window);
  return record ? nx::ui::CopyText(record->className, buffer, maxCount) : 0;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
  for (HWND window : nx::ui::TopLevelWindows()) {
    auto record = FindWindowRecord(window);
    // The list is a copy, so a window in it may be gone by the time it is looked at.
    if (!record) continue;
    // The class is compared first because it needs only the record, while reading a title sends
    // messages to the window.
    if (className != nullptr && nx::text::CompareNoCase(record->className, className) != 0) continue;
    if (title != nullptr) {
      // One unit more than the length leaves room for the terminating zero. A title of 5 units
      // gets a buffer of 6, WM_GETTEXT reports 5, and the string is cut back to 5 so that it
      // compares equal to the title asked for.
      std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
      text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
      if (text != title) continue;
    }
    return window;
  }
  return nullptr;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  return AskOwnerThread(window, FALSE, [enable](WindowRecord& record) {
    const bool wasDisabled = (record.style & WS_DISABLED) != 0;
    // Nothing to do when the state already fits: enabling (!enable is false) a window that was not
    // disabled (false) returns here, with no mark and no WM_ENABLE. The negation also makes every
    // non-zero BOOL count as TRUE.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    record.style = enable ? record.style & ~WS_DISABLED : record.style | WS_DISABLED;
    nx::ui::MarkWindowChanged(record.handle, nx::ui::kWindowStyle);
    SendMessageW(record.handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
  });
}

BOOL IsWindowEnabled(HWND window) {
  return AskOwnerThread(window, FALSE, [](WindowRecord& record) { return record.style & WS_DISABLED ? FALSE : TRUE; });
}

BOOL ShowWindow(HWND window, int command) {
  return AskOwnerThread(window, FALSE, [command](WindowRecord& record) {
    const bool wasVisible = (record.style & WS_VISIBLE) != 0;
    const bool visible = command != SW_HIDE;
    // Only four commands touch the minimised and maximised bits. SW_HIDE, SW_SHOW and SW_SHOWNA
    // leave them, so a maximised window that is hidden and shown again is still maximised.
    const DWORD sizeState = record.style & (WS_MINIMIZE | WS_MAXIMIZE);
    DWORD newSizeState = sizeState;
    if (command == SW_SHOWMINIMIZED) newSizeState = WS_MINIMIZE;
    if (command == SW_SHOWMAXIMIZED) newSizeState = WS_MAXIMIZE;
    if (command == SW_SHOWNORMAL || command == SW_RESTORE) newSizeState = 0;
    if (newSizeState != sizeState) {
      record.style = (record.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | newSizeState;
      // When the visibility changes too, the block below marks the window, so one call makes one
      // style mark. SW_SHOWMAXIMIZED on a hidden window is marked below; on a visible one, here.
      if (wasVisible == visible) nx::ui::MarkWindowChanged(record.handle, nx::ui::kWindowStyle);
    }
    if (wasVisible != visible) {
      record.style = visible ? record.style | WS_VISIBLE : record.style & ~WS_VISIBLE;
      nx::ui::MarkWindowChanged(record.handle, nx::ui::kWindowStyle);
      SendMessageW(record.handle, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    }
    return wasVisible ? TRUE : FALSE;
  });
}

BOOL IsWindowVisible(HWND window) {
  // A child lives on its parent's thread, so the whole chain is read there.
  return AskOwnerThread(window, FALSE, [](WindowRecord& record) {
    // The walk follows parents and not owners: a child with WS_VISIBLE inside a hidden parent is
    // not visible, while a top-level window does not depend on its owner.
    for (auto each = FindWindowRecord(record.handle); each; each = FindWindowRecord(each->parent)) {
      if (!(each->style & WS_VISIBLE)) return FALSE;
    }
    return TRUE;
  });
}

LONG GetWindowLongW(HWND window, int index) {
  return AskOwnerThread(window, LONG{0}, [index](WindowRecord& record) -> LONG {
    switch (index) {
      case GWL_STYLE:
        return static_cast<LONG>(record.style);
      case GWL_EXSTYLE:
        return static_cast<LONG>(record.exStyle);
      case GWL_ID:
        return static_cast<LONG>(record.id);
      default:
        return 0;
    }
  });
}

LONG SetWindowLongW(HWND window, int index, LONG value) {
  return AskOwnerThread(window, LONG{0}, [index, value](WindowRecord& record) -> LONG {
    // An ID is swapped without any message or change mark; only the two style fields go through
    // the exchange below.
    if (index == GWL_ID) return static_cast<LONG>(std::exchange(record.id, static_cast<UINT>(value)));
    if (index != GWL_STYLE && index != GWL_EXSTYLE) return 0;
    DWORD& field = index == GWL_STYLE ? record.style : record.exStyle;
    // The window may change the new style before it is taken, and hears of it after.
    STYLESTRUCT change{field, static_cast<DWORD>(value)};
    SendMessageW(record.handle, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    // The old value is read again at the moment of the swap, since the WM_STYLECHANGING handler
    // may itself have changed the field. WM_STYLECHANGED then reports the value really replaced,
    // and so does the return value.
    change.styleOld = std::exchange(field, change.styleNew);
    if (change.styleOld != change.styleNew) nx::ui::MarkWindowChanged(record.handle, nx::ui::kWindowStyle);
    SendMessageW(record.handle, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(change.styleOld);
  });
}

// CreateWindowObject gives top-level windows the ID 0, so 0 does not tell a missing ID from a real
// one.
int GetDlgCtrlID(HWND window) {
  return AskOwnerThread(window, 0, [](WindowRecord& record) { return static_cast<int>(record.id); });
}

HWND GetDlgItem(HWND dialog, int id) {
  return AskOwnerThread(dialog, HWND{}, [id](WindowRecord& record) -> HWND {
    // Only direct children are searched, in z-order from the top. When two share an ID the upper
    // one is found, and reordering them changes the answer.
    for (HWND child : record.children) {
      if (GetDlgCtrlID(child) == id) return child;
    }
    return nullptr;
  });
}

HWND GetParent(HWND window) {
  // At creation a window gets a parent or an owner, not both, so the order of the test hides
  // nothing.
  return AskOwnerThread(window, HWND{},
                        [](WindowRecord& record) { return record.parent ? record.parent : record.owner; });
}

BOOL IsChild(HWND parent, HWND window) {
  // The chain of parents never changes once made, so any thread may walk it.
  for (auto record = FindWindowRecord(window); record && record->parent; record = FindWindowRecord(record->parent)) {
    if (record->parent == parent) return TRUE;
  }
  return FALSE;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* process) {
  auto record = FindWindowRecord(window);
  if (!record) return 0;
  // For an unknown window the function has already returned, and `process` keeps whatever it held.
  if (process) *process = static_cast<DWORD>(::getpid());
  return record->thread;
}

HWND GetWindow(HWND window, UINT command) {
  return AskOwnerThread(window, HWND{}, [window, command](WindowRecord& record) -> HWND {
    if (command == GW_CHILD) return record.children.empty() ? nullptr : record.children.front();
    if (command == GW_OWNER) return record.owner;
    const std::vector<HWND>* siblings = SiblingsOf(record);
    // A top-level window has no sibling list here: it counts as its own first and last, and has no
    // next or previous window.
    if (!siblings || siblings->empty()) return command == GW_HWNDFIRST || command == GW_HWNDLAST ? window : nullptr;
    auto at = std::find(siblings->begin(), siblings->end(), window);
    switch (command) {
      case GW_HWNDFIRST:
        return siblings->front();
      case GW_HWNDLAST:
        return siblings->back();
      case GW_HWNDNEXT:
        return at + 1 < siblings->end() ? *(at + 1) : nullptr;
      case GW_HWNDPREV:
        return at != siblings->begin() ? *(at - 1) : nullptr;
      default:
        return nullptr;
    }
  });
}

HWND SetFocus(HWND window) {
  // Null passes this test on purpose, as it takes the focus away from every window of the thread.
  if (window && !OwnRecord(window)) return nullptr;
  HWND& focus = nx::ui::ThreadFocus();
  const HWND previous = focus;
  if (previous == window) return previous;
  // Stored before the messages go out, so a handler of WM_KILLFOCUS or WM_SETFOCUS that calls
  // GetFocus gets the new window. `focus` is a reference, so this writes the thread's own slot.
  focus = window;
  nx::ui::MarkWindowChanged(previous, nx::ui::kWindowFocus);
  nx::ui::MarkWindowChanged(window, nx::ui::kWindowFocus);
  if (previous && IsWindow(previous)) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window) SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND GetFocus() {
  // The slot may still hold the handle of a window that has ended, so it is checked before it is
  // given out.
  HWND focus = nx::ui::ThreadFocus();
  return IsWindow(focus) ? focus : nullptr;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  // SWP_NOZORDER makes the null `insertAfter` meaningless; without it, null would be HWND_TOP and
  // each move would raise the window.
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  return AskOwnerThread(window, FALSE, [=](WindowRecord& record) {
    const CRect before = record.rect;
    WINDOWPOS pos{window, insertAfter, x, y, width, height, flags};
    // Values the caller asked to ignore are replaced by the current ones, so the
    // WM_WINDOWPOSCHANGING handler sees a complete position and the rectangle can be set from
    // `pos` without further tests.
    if (flags & SWP_NOMOVE) std::tie(pos.x, pos.y) = std::pair(before.left, before.top);
    if (flags & SWP_NOSIZE) std::tie(pos.cx, pos.cy) = std::pair(before.Width(), before.Height());
    if (!(flags & SWP_NOSENDCHANGING)) {
      SendMessageW(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    }
    // The handler of WM_WINDOWPOSCHANGING may have destroyed the window, so the record is looked
    // up again before anything is written.
    auto living = FindWindowRecord(window);
    if (!living) return FALSE;
    living->rect = CRect(CPoint(pos.x, pos.y), CSize(pos.cx, pos.cy));
    // The flags are made to say what really happened. Moving a 100 by 50 window from 10,20 to
    // 30,20 at the same size adds SWP_NOSIZE, so WM_WINDOWPOSCHANGED tells of a move alone.
    if (living->rect.TopLeft() == before.TopLeft()) pos.flags |= SWP_NOMOVE;
    if (living->rect.Size() == before.Size()) pos.flags |= SWP_NOSIZE;
    if (living->rect != before) nx::ui::MarkWindowChanged(window, nx::ui::kWindowGeometry);
    if (!(pos.flags & SWP_NOZORDER) && !nx::ui::PlaceInZOrder(*living, pos.hwndInsertAfter)) pos.flags |= SWP_NOZORDER;
    // From here on the flags are read from `pos`, where the handler may have changed them.
    // SW_SHOWNA keeps a minimised or maximised state. With both flags set the window ends up
    // hidden.
    if (pos.flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOWNA);
    if (pos.flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    SendMessageW(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
  });
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  if (!rect) return FALSE;
  return AskOwnerThread(window, FALSE, [rect](WindowRecord& record) {
    *rect = CRect(0, 0, record.rect.Width(), record.rect.Height());
    return TRUE;
  });
}

BOOL ClientToScreen(HWND window, POINT* point) {
  if (!point) return FALSE;
  // Each rectangle is relative to the parent, and a top-level one to the screen. For a child at
  // 10,5 in a window at 100,200, the point 1,1 becomes 111,206.
  return AskOwnerThread(window, FALSE, [point](WindowRecord& record) {
    for (auto each = FindWindowRecord(record.handle); each; each = FindWindowRecord(each->parent)) {
      point->x += each->rect.left;
      point->y += each->rect.top;
    }
    return TRUE;
  });
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (!point) return FALSE;
  POINT origin{0, 0};
  // Maps the client origin and subtracts it: with an origin of 110,205 the screen point 111,206
  // becomes 1,1. On failure the caller's point is untouched.
  if (!ClientToScreen(window, &origin)) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  if (!rect) return FALSE;
  return AskOwnerThread(window, FALSE, [window, rect](WindowRecord& record) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    *rect = CRect(origin, record.rect.Size());
    return TRUE;
  });
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control also gives 0, which cannot be told from a control that answers 0.
  return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    // Leaves a terminated empty string for a missing control; GetDlgItemInt reads its buffer
    // without checking the count and relies on this.
    if (buffer && maxCount > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(control, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits give different text: 0xFFFFFFFF is written as -1 when signed and as 4294967295
  // when not.
  const std::u16string text =
      isSigned ? nx::text::Format(u"%d", static_cast<int>(value)) : nx::text::Format(u"%u", value);
  return SetDlgItemTextW(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  WCHAR buffer[64];
  GetDlgItemTextW(dialog, id, buffer, 64);
  std::u16string_view text(buffer);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  const auto parsed = nx::text::ParseLong(text);
  // The whole text must be the number: "42" followed by spaces was trimmed and passes, "42x" stops
  // after 2 of 3 units and fails, and empty text consumes nothing and fails.
  const bool whole = parsed.consumed > 0 && parsed.consumed == text.size() && !parsed.overflow;
  const bool ok = whole && (isSigned || parsed.value >= 0);
  if (translated) *translated = ok ? TRUE : FALSE;
  // A signed -5 comes back as its unsigned bit pattern, to be cast to int by the caller. 0 stands
  // for failure as well as for the number 0, and only `translated` tells them apart.
  return ok ? static_cast<UINT>(parsed.value) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessageW(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  // IDs without a control are skipped. A `checkId` outside the range leaves every button in it
  // unchecked.
  for (int id = firstId; id <= lastId; ++id) {
    HWND control = GetDlgItem(dialog, id);
    if (control) SendMessageW(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
