#include "server/runtime/app/off_thread_message_boxes.h"

#include "platform/ui/ui_thread.h"

namespace nx::app {

OffThreadMessageBoxes::OffThreadMessageBoxes() {
  m_previous = ui::SetMessageBoxAnswerer(nullptr);
  // Without an answerer no box waits: each is written out and answered with its default.
  if (!m_previous) return;
  ui::SetMessageBoxAnswerer([previous = m_previous](const ui::MessageBoxRequest& box) {
    if (ui::IsUiThread()) return previous(box);
    ui::MessageBoxRequest shown = box;
    shown.owner = nullptr;  // the caller's window belongs to its own thread
    ui::PostToUiThread([previous, shown] { previous(shown); });
    return ui::DefaultMessageBoxAnswer(box.style);
  });
}

OffThreadMessageBoxes::~OffThreadMessageBoxes() { ui::SetMessageBoxAnswerer(std::move(m_previous)); }

}  // namespace nx::app
