// The main frame's rules without its window: which commands the tree and the step list
// enable, the accelerator table, and the layout kept between runs.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry_store.h"
#include "platform/resources/version.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_messages.h"
#include "tests/support/temp_folder.h"
#include "tools/txnedit/editor/frame_commands.h"
#include "tools/txnedit/editor/frame_layout.h"
#include "tools/txnedit/model/model_types.h"

namespace nx::txnedit {
namespace {

using namespace commands;

constexpr nx::resources::ModuleVersionRecord kVersion{.companyName = u"Valdora", .productName = u"txnedit"};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

TEST(FrameCommands, TheEnablingTableFollowsTheActivePaneAndItsSelection) {
  const CommandContext noRow{.treeActive = false, .selection = txn::kTypeTransaction, .transactionKind = 1};
  const CommandContext readSteps{
      .treeActive = false, .selection = txn::kTypeTransaction, .transactionKind = 1, .transactionSteps = 2};
  const CommandContext readInTree{.treeActive = true, .selection = txn::kTypeTransaction, .transactionKind = 1};
  CommandContext withBlocks = readSteps;
  withBlocks.functionBlocks = 1;
  CommandContext verbose = readSteps;
  verbose.verbose = true;
  struct Case {
    const char* name;
    CommandContext context;
    UINT command;
    bool enabled;
  };
  const Case cases[] = {
      {"no row: Delete", noRow, kDelete, false},
      {"no row: Cut", noRow, kCut, false},
      {"no row: Copy", noRow, kCopy, false},
      {"no row: Properties", noRow, kProperties, false},
      {"read: Write Data", readSteps, kWriteData, false},
      {"read: Modify Byte", readSteps, kModifyByte, false},
      {"read: Cache Write Value", readSteps, kCacheWriteValue, false},
      {"read: Write Character", readSteps, 32808, true},
      {"read: Update Tag", readSteps, kUpdateTag, true},
      {"tree active: Write Character", readInTree, 32808, false},
      {"tree active: Update Tag", readInTree, kUpdateTag, false},
      {"no function block: Insert Function Block", readSteps, kInsertFunctionBlock, false},
      {"a function block: Insert Function Block", withBlocks, kInsertFunctionBlock, true},
      {"verbose off: Refresh Validation", readSteps, kRefreshValidation, false},
      {"verbose on: Refresh Validation", verbose, kRefreshValidation, true},
      {"always: Update Server", noRow, kUpdateServer, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCommandEnabled(c.command, c.context), c.enabled) << c.name;
}

// A window that records the commands accelerators send it.
class CommandWindow : public nx::ui::testing::RecordingWindow {
 public:
  std::vector<UINT> commands;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam == 0) commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
    return RecordingWindow::OnCommand(wParam, lParam);
  }
};

TEST(FrameCommands, CtrlPGivesNewGlobalDataAndCtrlGNothing) {
  CommandWindow frame;
  HACCEL table = CreateAcceleratorTableW(Accelerators().data(), static_cast<int>(Accelerators().size()));
  const auto commandOf = [&](WPARAM key) {
    frame.commands.clear();
    nx::ui::SetKeyDown(VK_CONTROL, true);
    MSG message{};
    message.hwnd = frame.GetSafeHwnd();
    message.message = WM_KEYDOWN;
    message.wParam = key;
    const bool taken = TranslateAcceleratorW(frame.GetSafeHwnd(), table, &message) != 0;
    nx::ui::SetKeyDown(VK_CONTROL, false);
    return taken && !frame.commands.empty() ? frame.commands.back() : 0u;
  };
  EXPECT_EQ(commandOf('P'), kNewGlobalData);
  EXPECT_EQ(commandOf('G'), 0u);
  EXPECT_EQ(commandOf('N'), kNewTagDatabase);
  DestroyAcceleratorTable(table);
}

class FrameLayoutTest : public ::testing::Test {
 protected:
  FrameLayoutTest() { nx::registry::UseStoreFile(folder_.Wide("registry.reg")); }
  TempFolder folder_;
};

TEST_F(FrameLayoutTest, AFirstRunTakesTheDefaultsOfTheScreen) {
  const FrameLayout layout = ReadFrameLayout(CSize(1600, 1000));
  EXPECT_EQ(layout.window, CRect(10, 10, 10 + 1200, 10 + 500));
  EXPECT_EQ(layout.state, ShowState::kNormal);
  EXPECT_EQ(layout.treeWidth, 10 + 300);
  EXPECT_TRUE(layout.verbose);
  EXPECT_TRUE(layout.toolbar);
  EXPECT_TRUE(layout.statusBar);
  EXPECT_EQ(layout.columnWidths, (std::array<int, 4>{100, 100, 100, 100}));
}

TEST_F(FrameLayoutTest, ClosingMaximisedKeepsTheLastNormalRectangle) {
  FrameLayout normal = ReadFrameLayout(CSize(1600, 1000));
  normal.window = CRect(40, 50, 840, 650);
  normal.columnWidths = {60, 70, 80, 90};
  WriteFrameLayout(normal);
  FrameLayout maximised = normal;
  maximised.state = ShowState::kMaximized;
  maximised.window = CRect(0, 0, 1600, 1000);
  WriteFrameLayout(maximised);
  const FrameLayout next = ReadFrameLayout(CSize(1600, 1000));
  EXPECT_EQ(next.state, ShowState::kMaximized);
  EXPECT_EQ(next.window, CRect(40, 50, 840, 650));
  EXPECT_EQ(next.columnWidths, (std::array<int, 4>{60, 70, 80, 90}));
}

}  // namespace
}  // namespace nx::txnedit
