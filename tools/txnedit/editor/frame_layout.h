// Where the editor's main window stands and what it shows, kept between runs in the profile
// section "User_Configurable_Driver_GUI": its rectangle and show state, the tree pane's width,
// verbose validation, the bars shown and the step list's four column widths. A first run
// takes the defaults of the screen; a window closed minimised or maximised keeps the last
// normal rectangle.
#pragma once

#include <array>

#include "platform/ui/geometry.h"

namespace nx::txnedit {

inline constexpr char16_t kLayoutSection[] = u"User_Configurable_Driver_GUI";

enum class ShowState : int { kMinimized = -1, kNormal = 0, kMaximized = 1 };

struct FrameLayout {
  CRect window;
  ShowState state = ShowState::kNormal;
  int treeWidth = 0;
  bool verbose = true;
  bool toolbar = true;
  bool statusBar = true;
  std::array<int, 4> columnWidths{100, 100, 100, 100};  // Step, Command, Value/Format, Description
};

// The stored layout, with the defaults for what is not stored: at 10, 10, three quarters of
// `screen` wide and half as high, the tree x + a quarter of the width wide (at least 10).
FrameLayout ReadFrameLayout(const CSize& screen);
// A minimised or maximised window stores its state only; a normal one its rectangle too.
void WriteFrameLayout(const FrameLayout& layout);

}  // namespace nx::txnedit
