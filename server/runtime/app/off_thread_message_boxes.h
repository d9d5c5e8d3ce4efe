// Message boxes of threads other than the user-interface thread: a driver's timer thread
// shows its boxes (FwMessageBox) while it holds the framework's locks, and an unattended
// server has nobody to answer them. Such a box is handed to the user-interface thread to be
// shown there, and its caller gets the box's default answer at once instead of waiting for
// one. Boxes of the user-interface thread go to the answerer installed before, as they did.
// Without an answerer installed (no display) nothing changes: no box waits then.
#pragma once

#include "platform/ui/message_box.h"

namespace nx::app {

class OffThreadMessageBoxes {
 public:
  // Wraps the answerer installed now, for the object's lifetime.
  OffThreadMessageBoxes();
  ~OffThreadMessageBoxes();
  OffThreadMessageBoxes(const OffThreadMessageBoxes&) = delete;
  OffThreadMessageBoxes& operator=(const OffThreadMessageBoxes&) = delete;

 private:
  ui::MessageBoxAnswerer m_previous;
};

}  // namespace nx::app
