/*
 * Holds a single in-process clipboard whose state is guarded by one mutex. Opening records the
 * calling thread's ID, and emptying, writing, reading and closing check that ID first. The mutex
 * is held only within each call, so it is the recorded ID that keeps other threads out between
 * open and close. Contents stay in place after closing.
 */
#include "platform/ui/clipboard.h"

#include <map>
#include <mutex>

#include "platform/sync/current_thread.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/last_error.h"

namespace nx::ui {
namespace {

struct Clipboard {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  DWORD openedBy = 0;  // thread id; 0 when closed
  std::map<UINT, std::vector<BYTE>> formats;
  DWORD sequence = 0;  // counts the changes of `formats`

  // With the mutex held: whether the calling thread has it open; sets the last error if not.
  bool IsOpenedByCaller() const {
    // Ownership belongs to the thread, not to a window.
    if (openedBy == GetCurrentThreadId()) return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
  }
};

Clipboard& TheClipboard() {
  // Never deleted, so it stays usable while other static objects are destroyed at exit.
  static auto* clipboard = new Clipboard();
  return *clipboard;
}

}  // namespace

bool SetClipboardBytes(UINT format, std::vector<BYTE> data) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard lock(clipboard.mutex);
  if (!clipboard.IsOpenedByCaller()) return false;
  if (format == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Replaces this format only; data in other formats stays until EmptyClipboard.
  clipboard.formats[format] = std::move(data);
  ++clipboard.sequence;
  return true;
}

std::optional<std::vector<BYTE>> GetClipboardBytes(UINT format) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard lock(clipboard.mutex);
  if (!clipboard.IsOpenedByCaller()) return std::nullopt;
  auto found = clipboard.formats.find(format);
  if (found == clipboard.formats.end()) return std::nullopt;
  // Returns a copy, which the caller can go on using after the clipboard is closed or changed.
  return found->second;
}

}  // namespace nx::ui

BOOL OpenClipboard(HWND) {
  auto& clipboard = nx::ui::TheClipboard();
  std::lock_guard lock(clipboard.mutex);
  const DWORD self = GetCurrentThreadId();
  // The thread that already has it open may open it again. Opens are not counted, so a single
  // CloseClipboard ends them all.
  if (clipboard.openedBy != 0 && clipboard.openedBy != self) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  clipboard.openedBy = self;
  return TRUE;
}

BOOL CloseClipboard() {
  auto& clipboard = nx::ui::TheClipboard();
  std::lock_guard lock(clipboard.mutex);
  if (!clipboard.IsOpenedByCaller()) return FALSE;
  clipboard.openedBy = 0;
  return TRUE;
}

BOOL EmptyClipboard() {
  auto& clipboard = nx::ui::TheClipboard();
  std::lock_guard lock(clipboard.mutex);
  if (!clipboard.IsOpenedByCaller()) return FALSE;
  clipboard.formats.clear();
  // Counts as a change even if there was nothing to drop.
  ++clipboard.sequence;
  return TRUE;
}

DWORD GetClipboardSequenceNumber() {
  auto& clipboard = nx::ui::TheClipboard();
  std::lock_guard lock(clipboard.mutex);
  return clipboard.sequence;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  auto& clipboard = nx::ui::TheClipboard();
  std::lock_guard lock(clipboard.mutex);
  return clipboard.formats.count(format) ? TRUE : FALSE;
}
