// The wait cursor: shown while a lengthy operation of the user-interface thread runs. Nothing
// is drawn here, so showing it only counts, per thread, how many waits are open.
#pragma once

class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};

namespace nx::ui {

// Whether a wait cursor of the calling thread is shown.
bool IsWaitCursorShown();

}  // namespace nx::ui
