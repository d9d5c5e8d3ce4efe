#include "platform/ui_web/page_drag.h"

#include <optional>
#include <utility>

#include "platform/ui/user_input.h"
#include "platform/ui/window_functions.h"

namespace nx::ui::web {
namespace {

// The drop of the drag the page is making on this thread, while it runs.
std::optional<DragStep>& PendingDrop() {
  thread_local std::optional<DragStep> drop;
  return drop;
}

}  // namespace

bool DragInPage(HWND window, POINT from, HWND target, POINT to) {
  if (!IsWindow(window) || !IsWindow(target)) return false;
  POINT start = from;
  POINT end = to;
  ClientToScreen(window, &start);
  ClientToScreen(target, &end);
  PendingDrop() = DragStep::Move(target, CPoint(to.x, to.y));
  const bool done = user::DragMouse(start, end);
  PendingDrop().reset();
  return done;
}

std::vector<DragStep> AnswerPageDrag(COleDataSource&) {
  std::optional<DragStep> drop = std::exchange(PendingDrop(), std::nullopt);
  if (!drop) return {DragStep::Cancel()};
  return {*drop, DragStep::Drop()};
}

}  // namespace nx::ui::web
