#include "tools/txnedit/editor/frame_layout.h"

#include <algorithm>

#include "platform/ui/app_profile.h"

namespace nx::txnedit {
namespace {

constexpr int kLeastTreeWidth = 10;
constexpr std::array<const char16_t*, 4> kColumnKeys{u"GridStepWidth", u"GridCmdWidth", u"GridValueWidth",
                                                     u"GridDescWidth"};

int Read(const char16_t* key, int fallback) { return nx::ui::GetAppProfileInt(kLayoutSection, key, fallback); }
void Write(const char16_t* key, int value) { nx::ui::WriteAppProfileInt(kLayoutSection, key, value); }

}  // namespace

FrameLayout ReadFrameLayout(const CSize& screen) {
  FrameLayout layout;
  const int x = Read(u"x", 10);
  const int y = Read(u"y", 10);
  const int cx = Read(u"cx", screen.cx * 3 / 4);
  const int cy = Read(u"cy", screen.cy / 2);
  layout.window = CRect(x, y, x + cx, y + cy);
  const int state = Read(u"State", 0);
  layout.state = state == -1 ? ShowState::kMinimized : state == 1 ? ShowState::kMaximized : ShowState::kNormal;
  layout.treeWidth = std::max(kLeastTreeWidth, Read(u"SplitterX", x + cx / 4));
  layout.verbose = Read(u"Verbose", 1) != 0;
  layout.toolbar = Read(u"Toolbar", 1) != 0;
  layout.statusBar = Read(u"StatusBar", 1) != 0;
  for (std::size_t i = 0; i < kColumnKeys.size(); ++i) layout.columnWidths[i] = Read(kColumnKeys[i], 100);
  return layout;
}

void WriteFrameLayout(const FrameLayout& layout) {
  Write(u"State", static_cast<int>(layout.state));
  if (layout.state == ShowState::kNormal) {
    Write(u"x", layout.window.left);
    Write(u"y", layout.window.top);
    Write(u"cx", layout.window.Width());
    Write(u"cy", layout.window.Height());
  }
  Write(u"SplitterX", layout.treeWidth);
  Write(u"Verbose", layout.verbose ? 1 : 0);
  Write(u"Toolbar", layout.toolbar ? 1 : 0);
  Write(u"StatusBar", layout.statusBar ? 1 : 0);
  for (std::size_t i = 0; i < kColumnKeys.size(); ++i) Write(kColumnKeys[i], layout.columnWidths[i]);
}

}  // namespace nx::txnedit
