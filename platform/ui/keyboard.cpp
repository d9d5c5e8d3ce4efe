/*
 * Keeps the keys held down on each thread and one set of accelerator tables, and works out what a
 * key press turns into. SetKeyDown fills the key set that GetKeyState, TranslateAcceleratorW and
 * TranslateKey read, so a modifier must be marked before the key pressed with it is translated.
 * PreTranslate has to run ahead of TranslateKey, which is only for messages that no window took.
 */
#include "platform/ui/keyboard.h"

#include <memory>
#include <set>
#include <vector>

#include "platform/sync/handle_table.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace {

// Thread-local, so a key marked down on one thread reads as up on the others.
std::set<int>& KeysDown() {
  thread_local std::set<int> keys;
  return keys;
}

nx::sync::HandleTable<std::vector<ACCEL>>& Accelerators() {
  // Never freed, so the table can still be used while static objects are destroyed at exit.
  static auto* table = new nx::sync::HandleTable<std::vector<ACCEL>>();
  return *table;
}

bool Down(int key) { return KeysDown().contains(key); }

}  // namespace

// 0x8000 makes the SHORT negative, so callers may test for < 0; the low (toggle) bit is never set.
SHORT GetKeyState(int key) { return Down(key) ? static_cast<SHORT>(0x8000) : SHORT{0}; }

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  auto table = std::make_shared<std::vector<ACCEL>>(entries, entries + count);
  return reinterpret_cast<HACCEL>(Accelerators().Add(std::move(table)));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  return Accelerators().Remove(reinterpret_cast<std::uintptr_t>(table)) ? TRUE : FALSE;
}

int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message) {
  if (!message || message->message != WM_KEYDOWN) return 0;
  std::shared_ptr<std::vector<ACCEL>> entries = Accelerators().Find(reinterpret_cast<std::uintptr_t>(table));
  if (!entries) return 0;
  for (const ACCEL& entry : *entries) {
    if (!(entry.fVirt & FVIRTKEY) || entry.key != message->wParam) continue;
    // With Ctrl and Shift held, an entry with FCONTROL alone fails the Shift comparison, and the
    // search goes on to the next entry.
    if (((entry.fVirt & FSHIFT) != 0) != Down(static_cast<int>(VK_SHIFT)) ||
        ((entry.fVirt & FCONTROL) != 0) != Down(static_cast<int>(VK_CONTROL)) ||
        ((entry.fVirt & FALT) != 0) != Down(static_cast<int>(VK_MENU))) {
      continue;
    }
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}

namespace nx::ui {

void SetKeyDown(int key, bool down) {
  if (down) {
    KeysDown().insert(key);
  } else {
    KeysDown().erase(key);
  }
}

bool PreTranslate(MSG& message) {
  for (HWND window = message.hwnd; window && IsWindow(window);) {
    // The shared pointer keeps the record, and so its parent field, readable even if
    // PreTranslateMessage destroys the window. A window without an object is passed over.
    std::shared_ptr<WindowRecord> record = FindWindowRecord(window);
    if (!record) return false;
    if (CWnd* object = record->handler.load(); object && object->PreTranslateMessage(&message)) return true;
    window = record->parent;
  }
  return false;
}

void TranslateKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || Down(static_cast<int>(VK_CONTROL)) || Down(static_cast<int>(VK_MENU))) return;
  WCHAR character = 0;
  switch (message.wParam) {
    case VK_RETURN:
      character = u'\r';
      break;
    case VK_TAB:
      character = u'\t';
      break;
    case VK_ESCAPE:
      character = 0x1B;
      break;
    case VK_BACK:
      character = u'\b';
      break;
    case VK_SPACE:
      character = u' ';
      break;
    default:
      return;
  }
  PostMessageW(message.hwnd, WM_CHAR, character, message.lParam);
}

}  // namespace nx::ui
