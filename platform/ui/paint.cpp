#include "platform/ui/paint.h"

#include <algorithm>
#include <vector>

#include "platform/ui/owner_thread.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_events.h"
#include "platform/ui/window_messages.h"

namespace {

using nx::ui::AskOwnerThread;
using nx::ui::WindowRecord;

// The invalid windows of this thread, in the order they became invalid.
std::vector<HWND>& InvalidWindows() {
  thread_local std::vector<HWND> windows;
  return windows;
}

CRect ClientArea(const WindowRecord& record) { return CRect(0, 0, record.rect.Width(), record.rect.Height()); }

}  // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  return AskOwnerThread(window, FALSE, [rect, erase](WindowRecord& record) {
    CRect area = rect ? CRect(*rect) : ClientArea(record);
    area.IntersectRect(area, ClientArea(record));
    if (area.IsRectEmpty()) return TRUE;
    if (record.invalid.IsRectEmpty()) {
      record.invalid = area;
      InvalidWindows().push_back(record.handle);
    } else {
      record.invalid.UnionRect(record.invalid, area);
    }
    record.eraseBackground |= erase != FALSE;
    nx::ui::MarkWindowChanged(record.handle, nx::ui::kWindowPaint);
    return TRUE;
  });
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  return AskOwnerThread(window, FALSE, [rect](WindowRecord& record) {
    // The invalid part is kept as one rectangle: validating part of it keeps it whole
    // unless the part covers it.
    CRect covered;
    if (rect && !(covered.IntersectRect(record.invalid, *rect) && covered == record.invalid)) return TRUE;
    record.invalid.SetRectEmpty();
    record.eraseBackground = false;
    std::erase(InvalidWindows(), record.handle);
    return TRUE;
  });
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
  return AskOwnerThread(window, FALSE, [rect](WindowRecord& record) {
    if (rect) *rect = record.invalid;
    return record.invalid.IsRectEmpty() ? FALSE : TRUE;
  });
}

BOOL UpdateWindow(HWND window) {
  CRect invalid;
  if (GetUpdateRect(window, &invalid, FALSE)) SendMessageW(window, WM_PAINT, 0, 0);
  return IsWindow(window);
}

namespace nx::ui {

bool PaintNextInvalidWindow() {
  std::vector<HWND>& windows = InvalidWindows();
  while (!windows.empty()) {
    const HWND window = windows.front();
    CRect invalid;
    if (IsWindow(window) && GetUpdateRect(window, &invalid, FALSE)) {
      SendMessageW(window, WM_PAINT, 0, 0);
      // A painter that leaves the window invalid is not asked again at once.
      if (!windows.empty() && windows.front() == window) ValidateRect(window, nullptr);
      return true;
    }
    std::erase(windows, window);
  }
  return false;
}

}  // namespace nx::ui
