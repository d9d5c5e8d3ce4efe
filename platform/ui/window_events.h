// The one place a renderer observes the window tree. Every change of a window's existence,
// place, z-order, text, styles, control state (check, items, selection, scroll position),
// focus and need of painting marks the window dirty with what changed; the marks of a
// thread are handed to the installed sink in one batch after each message its queue
// dispatches (and after each user action, user_input.h), each window once with every kind
// of change it had since the last batch. The sink reads the windows' state itself (on that
// thread, during the call) through the window functions.
#pragma once

#include <vector>

#include "platform/win/types.h"

namespace nx::ui {

enum WindowChange : unsigned {
  kWindowCreated = 1u << 0,
  kWindowDestroyed = 1u << 1,  // the handle is stale by the time the sink hears of it
  kWindowGeometry = 1u << 2,
  kWindowZOrder = 1u << 3,
  kWindowText = 1u << 4,
  kWindowStyle = 1u << 5,  // styles, enabled and visible included
  kWindowState = 1u << 6,  // a control's check, items, selection, scroll position, ...
  kWindowFocus = 1u << 7,  // gained or lost the focus
  kWindowPaint = 1u << 8,  // a self-painting window was invalidated
  kWindowDrawn = 1u << 9,  // its drawing records changed (dc.h)
};

struct WindowChanges {
  HWND window;
  unsigned changes;  // WindowChange bits
  friend bool operator==(const WindowChanges&, const WindowChanges&) = default;
};

class WindowEventSink {
 public:
  virtual ~WindowEventSink() = default;
  // The windows changed since the last batch, in the order of their first change.
  virtual void OnWindowChanges(const std::vector<WindowChanges>& batch) = 0;
};

// Installs the sink for the windows of every thread (null: none; marks are then not kept)
// and returns the one it replaces. The sink must outlive its installation.
WindowEventSink* SetWindowEventSink(WindowEventSink* sink);

// Marks the window changed; kept on the calling thread until its next flush.
void MarkWindowChanged(HWND window, unsigned changes);

// Hands the calling thread's marks to the sink, if any are kept.
void FlushWindowChanges();

}  // namespace nx::ui
