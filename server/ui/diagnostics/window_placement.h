// Where a channel's diagnostics window opens: its rectangle, the height of its terminal pane,
// its show state and whether it stays on top, kept in the section "Diagnostics" of the
// server's ini file. Every channel's window shares them: the last one closed sets them.
#pragma once

#include "platform/ui/geometry.h"

namespace nx::diagnostics {

inline constexpr int kShowMinimised = -1;
inline constexpr int kShowNormal = 0;
inline constexpr int kShowMaximised = 1;

struct WindowPlacement {
  CRect rect;
  int split = 0;  // the terminal pane's height
  int showState = kShowNormal;
  bool alwaysOnTop = true;
};

// Reads the placement: the rectangle normalised, the split's default two thirds of its
// height, and a rectangle wholly off the desktop moved to 50, 50 with its size kept.
WindowPlacement LoadWindowPlacement(const CRect& desktop);

// A minimised or maximised window stores only its state, so the rectangle stays the one of
// its last normal close; then the split and the always-on-top flag.
void SaveWindowPlacement(const WindowPlacement& placement);

}  // namespace nx::diagnostics
