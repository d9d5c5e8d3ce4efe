// Where the OPC diagnostics window opens and how wide its columns start: pure arithmetic on
// the parent's rectangle, the desktop and the stored settings.
#pragma once

#include <array>
#include <optional>

#include "platform/ui/geometry.h"

namespace nx::opcdiagui {

// The parent's rectangle moved 10 pixels right and down, three quarters of its size.
CRect CreationRect(const CRect& parent);

// The stored rectangle, moved to (10, 10) with its size when it does not meet the desktop;
// the creation rectangle when nothing is stored.
CRect RestoredRect(const std::optional<CRect>& stored, const CRect& desktop, const CRect& creation);

// The column widths of the event view for its client width: each stored width, or, where it
// is negative, client / 8 (date, time) or client * 3 / 4 (label), less the scroll bar.
std::array<int, 3> ColumnWidths(const std::array<int, 3>& stored, int clientWidth, int scrollBarWidth);

}  // namespace nx::opcdiagui
