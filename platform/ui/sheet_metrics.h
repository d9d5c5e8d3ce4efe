// The measures of a property sheet's frame: its buttons and the gaps around them and around
// the pages. Internal to the property sheet.
#pragma once

#include "platform/ui/geometry.h"

namespace nx::ui {

inline constexpr CSize kSheetButtonSize(75, 23);
inline constexpr LONG kSheetGap = 6;

}  // namespace nx::ui
