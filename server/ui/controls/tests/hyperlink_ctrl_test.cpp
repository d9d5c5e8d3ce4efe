// The hyperlink static: a click opens its target, or its text without one.
#include "server/ui/controls/hyperlink_ctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/shell_execute.h"
#include "platform/ui/tests/test_windows.h"

namespace nx::controls {
namespace {

TEST(HyperLinkCtrlTest, AClickOpensTheTargetOrTheText) {
  std::vector<std::vector<std::string>> launched;
  // Records each command line instead of starting a program. The launcher it replaces is kept and
  // put back at the end, because this one refers to a local vector.
  const auto previous = nx::ui::SetProgramLauncher([&](const std::vector<std::string>& argv, const std::string&) {
    launched.push_back(argv);
    return true;
  });
  nx::ui::testing::RecordingWindow parent;
  CHyperLinkCtrl link;
  ASSERT_TRUE(link.SubclassWindow(parent.Add(WC_STATIC, 0, 3, u"https://example.com/support")));
  // 0x0084 is WM_NCHITTEST and 1 is HTCLIENT.
  EXPECT_EQ(link.SendMessage(0x0084), 1) << "the mouse reaches it";
  // No target is set yet, so this click falls back to the window text given at creation.
  link.SendMessage(WM_LBUTTONUP);
  link.SetTarget(u"/opt/plexaro/help/index.html");
  link.SendMessage(WM_LBUTTONUP);
  // One entry per click, in click order.
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.com/support"},
                                                             {"xdg-open", "/opt/plexaro/help/index.html"}}));
  nx::ui::SetProgramLauncher(previous);
}

}  // namespace
}  // namespace nx::controls
