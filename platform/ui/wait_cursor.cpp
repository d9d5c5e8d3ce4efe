#include "platform/ui/wait_cursor.h"

namespace {

int& OpenWaits() {
  thread_local int open = 0;
  return open;
}

}  // namespace

CWaitCursor::CWaitCursor() { ++OpenWaits(); }

CWaitCursor::~CWaitCursor() { --OpenWaits(); }

namespace nx::ui {

bool IsWaitCursorShown() { return OpenWaits() > 0; }

}  // namespace nx::ui
