// The pictures of the data logger window's tool bar, a bitmap of the plug-in's module.
#pragma once

#include "platform/win/types.h"

namespace nx::tablogger {

// The tool bar's bitmap: one 16x16 image per button, in the order of the buttons (Apply, Add,
// Copy and Remove Log Group).
inline constexpr UINT kToolBarBitmap = 1034;
inline constexpr int kToolBarImageWidth = 16;

}  // namespace nx::tablogger
