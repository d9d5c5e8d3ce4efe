// Where the server hands the page's checked input: the window named exists (window_ids.h;
// the viewport names none and comes with a null window) and the input came from the editing
// session. Called on the server's thread: the sink posts
// the input to the user-interface thread's queue and never waits for it.
#pragma once

#include "platform/ui_web/page_input.h"
#include "platform/win/types.h"

namespace nx::ui::web {

class PageInputSink {
 public:
  virtual ~PageInputSink() = default;
  virtual void OnPageInput(HWND window, const PageInput& input) = 0;
};

}  // namespace nx::ui::web
