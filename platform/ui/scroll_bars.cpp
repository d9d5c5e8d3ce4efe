/*
 * Keeps a range, page and position per bar in the window's record, and reaches them through
 * AskOwnerThread. SetScrollInfo and GetScrollInfo do the work; the position and range functions
 * call them with a single mask flag.
 */
#include "platform/ui/scroll_bars.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/ui/owner_thread.h"
#include "platform/ui/paint.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_events.h"

namespace {

using nx::ui::AskOwnerThread;
using nx::ui::WindowRecord;

bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

// Example: range 0 to 100 with a page of 10 ends at 91, and a page of 0 or 1 lets the position
// reach 100. If the page is larger than the range, the upper bound is raised to the minimum, since
// std::clamp needs ordered bounds.
int Clamp(const nx::ui::ScrollBar& state, int position) {
  const int last = state.maximum - std::max(static_cast<int>(state.page) - 1, 0);
  return std::clamp(position, state.minimum, std::max(state.minimum, last));
}

}  // namespace

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL) {
  if (!info || !ValidBar(bar)) return 0;
  return AskOwnerThread(window, 0, [&](WindowRecord& record) {
    nx::ui::ScrollBar& state = record.scrollBars[static_cast<std::size_t>(bar)];
    const nx::ui::ScrollBar before = state;
    if (info->fMask & SIF_RANGE) {
      state.minimum = info->nMin;
      // A maximum below the minimum collapses the range to the minimum alone.
      state.maximum = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) state.page = info->nPage;
    if (info->fMask & SIF_POS) state.position = info->nPos;
    // Done after all masked fields are in and even without SIF_POS, because a smaller range or
    // larger page can leave the old position outside.
    state.position = Clamp(state, state.position);
    if (!(before == state)) nx::ui::MarkWindowChanged(record.handle, nx::ui::kWindowState);
    return state.position;
  });
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  if (!info || !ValidBar(bar)) return FALSE;
  return AskOwnerThread(window, FALSE, [&](WindowRecord& record) {
    const nx::ui::ScrollBar& state = record.scrollBars[static_cast<std::size_t>(bar)];
    if (info->fMask & SIF_RANGE) std::tie(info->nMin, info->nMax) = std::pair(state.minimum, state.maximum);
    if (info->fMask & SIF_PAGE) info->nPage = state.page;
    if (info->fMask & SIF_POS) info->nPos = state.position;
    // No separate drag position is kept, so the current one is given.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state.position;
    return TRUE;
  });
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  // Read first, because SetScrollInfo returns the new position, not the old one.
  const int previous = GetScrollPos(window, bar);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return previous;
}

int GetScrollPos(HWND window, int bar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  // A failed query also gives 0, just like a bar at position 0.
  return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  // Checked here because the position SetScrollInfo returns cannot tell failure from success.
  if (!ValidBar(bar) || !IsWindow(window)) return FALSE;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return TRUE;
}

BOOL ScrollWindow(HWND window, int, int, const RECT*, const RECT*) { return InvalidateRect(window, nullptr, TRUE); }
