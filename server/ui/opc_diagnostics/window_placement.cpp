/*
 * Computes the window's opening rectangle and its column widths from values passed in, without
 * reading or storing settings itself.
 */
#include "server/ui/opc_diagnostics/window_placement.h"

namespace nx::opcdiagui {

CRect CreationRect(const CRect& parent) {
  const int left = parent.left + 10;
  const int top = parent.top + 10;
  // Multiplying first keeps precision: a parent at (0, 0) of 800 by 600 gives (10, 10, 610, 460).
  return CRect(left, top, left + parent.Width() * 3 / 4, top + parent.Height() * 3 / 4);
}

CRect RestoredRect(const std::optional<CRect>& stored, const CRect& desktop, const CRect& creation) {
  if (!stored) return creation;
  CRect meeting;
  if (meeting.IntersectRect(*stored, desktop)) return *stored;
  return CRect(10, 10, 10 + stored->Width(), 10 + stored->Height());
}

std::array<int, 3> ColumnWidths(const std::array<int, 3>& stored, int clientWidth, int scrollBarWidth) {
  const std::array<int, 3> defaults = {clientWidth / 8 - scrollBarWidth, clientWidth / 8 - scrollBarWidth,
                                       clientWidth * 3 / 4 - scrollBarWidth};
  std::array<int, 3> widths{};
  // Only a negative width means unset, so a stored 0 stays 0.
  for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = stored[i] < 0 ? defaults[i] : stored[i];
  return widths;
}

}  // namespace nx::opcdiagui
