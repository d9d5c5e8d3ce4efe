// Hands the page's input to the user-interface thread as the user's actions there
// (user_input.h): queued, never waited for. A window gone by the time the action runs is
// passed over.
#pragma once

#include "platform/ui_web/page_input_sink.h"

namespace nx::ui::web {

class WindowIds;

class UiThreadInput : public PageInputSink {
 public:
  // `ids` names the window a drag ends on.
  explicit UiThreadInput(WindowIds& ids) : m_ids(ids) {}
  void OnPageInput(HWND window, const PageInput& input) override;

 private:
  WindowIds& m_ids;
};

// Carries out the input on the calling (user-interface) thread; false when the window (or a
// drag's `target`) is gone or could not take it.
bool ApplyPageInput(HWND window, const PageInput& input, HWND target = nullptr);

}  // namespace nx::ui::web
