#include "server/ui/diagnostics/window_placement.h"

#include <utility>

#include "server/ui/diagnostics/diagnostics_profile.h"

namespace nx::diagnostics {
namespace {

constexpr const WCHAR* kLeftKey = u"Left";
constexpr const WCHAR* kTopKey = u"Top";
constexpr const WCHAR* kRightKey = u"Right";
constexpr const WCHAR* kBottomKey = u"Bottom";
constexpr const WCHAR* kSplitKey = u"Split";
constexpr const WCHAR* kAlwaysOnTopKey = u"Always on top";
constexpr const WCHAR* kStateKey = u"State";

constexpr LONG kHomeCorner = 50;
constexpr CRect kDefaultRect(50, 50, 500, 450);

}  // namespace

WindowPlacement LoadWindowPlacement(const CRect& desktop) {
  WindowPlacement placement;
  CRect& rect = placement.rect;
  rect.left = ReadProfileInt(kLeftKey, kDefaultRect.left);
  rect.right = ReadProfileInt(kRightKey, kDefaultRect.right);
  rect.top = ReadProfileInt(kTopKey, kDefaultRect.top);
  rect.bottom = ReadProfileInt(kBottomKey, kDefaultRect.bottom);
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  placement.split = ReadProfileInt(kSplitKey, static_cast<int>(rect.Height() * 2 / 3));
  placement.alwaysOnTop = ReadProfileInt(kAlwaysOnTopKey, 1) != 0;
  CRect overlap;
  if (!overlap.IntersectRect(rect, desktop)) rect.OffsetRect(kHomeCorner - rect.left, kHomeCorner - rect.top);
  placement.showState = ReadProfileInt(kStateKey, kShowNormal);
  return placement;
}

void SaveWindowPlacement(const WindowPlacement& placement) {
  if (placement.showState == kShowMinimised || placement.showState == kShowMaximised) {
    WriteProfileInt(kStateKey, placement.showState);
  } else {
    WriteProfileInt(kLeftKey, placement.rect.left);
    WriteProfileInt(kRightKey, placement.rect.right);
    WriteProfileInt(kTopKey, placement.rect.top);
    WriteProfileInt(kBottomKey, placement.rect.bottom);
    WriteProfileInt(kStateKey, kShowNormal);
  }
  WriteProfileInt(kSplitKey, placement.split);
  WriteProfileInt(kAlwaysOnTopKey, placement.alwaysOnTop ? 1 : 0);
}

}  // namespace nx::diagnostics
