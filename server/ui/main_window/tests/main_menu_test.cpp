// The menu bar as each edition and start mode trims it.
#include "server/ui/main_window/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/resource_module.h"
#include "server/ui/main_window/main_window_ids.h"
#include "tests/support/server_resources.h"

namespace nx::ui::main_window {
namespace {

// Looks an item up by position, not by command ID. Texts longer than 63 characters are cut to fit
// the buffer.
std::u16string TextOf(HMENU menu, UINT position) {
  WCHAR buffer[64] = {};
  GetMenuStringW(menu, position, buffer, 64, MF_BYPOSITION);
  return buffer;
}

// The top-level titles, then each menu's command IDs (0 for a separator).
struct Shape {
  std::vector<std::u16string> titles;
  std::vector<std::vector<UINT>> commands;
};

// Entry n of the commands belongs to title n. A title without a popup gets an empty list, because
// GetMenuItemCount gives -1 for a null menu and the inner loop doesn't run.
Shape ShapeOf(HMENU bar) {
  Shape shape;
  for (int top = 0; top < GetMenuItemCount(bar); ++top) {
    shape.titles.push_back(TextOf(bar, static_cast<UINT>(top)));
    HMENU popup = GetSubMenu(bar, top);
    std::vector<UINT>& ids = shape.commands.emplace_back();
    for (int item = 0; item < GetMenuItemCount(popup); ++item) ids.push_back(GetMenuItemID(popup, item));
  }
  return shape;
}

class MainMenuTest : public ::testing::Test {
 protected:
  // Has to be in place before BuildMainMenu is called in a test.
  ScopedResourceModule resources{nx::test::ServerResources()};
};

TEST_F(MainMenuTest, TheFullEditionKeepsEveryMenuAndLosesShutDownOnlyWhenStartedInteractively) {
  struct Case {
    bool interactive;
    bool shutDownKept;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    HMENU bar = BuildMainMenu();
    // Taken before the adjustment, which changes the same menu in place; there would be nothing
    // left to compare with afterwards.
    const Shape before = ShapeOf(bar);
    AdjustMainMenu(bar, 0, c.interactive);
    const Shape after = ShapeOf(bar);
    EXPECT_EQ(after.titles, before.titles);
    // Stops the test here if a menu is missing, since the lines below index all six.
    ASSERT_EQ(after.titles.size(), 6u);
    const std::vector<UINT>& file = after.commands[0];
    EXPECT_EQ(std::count(file.begin(), file.end(), kCommandShutDown), c.shutDownKept ? 1 : 0) << c.interactive;
    EXPECT_EQ(std::count(file.begin(), file.end(), kCommandEnd), 1);
    for (std::size_t menu = 1; menu < 6; ++menu) EXPECT_EQ(after.commands[menu], before.commands[menu]);
    DestroyMenu(bar);
  }
}

// The Help menu is looked up at position 5, the last of the six, which works because this edition
// still has all the menus before it.
TEST_F(MainMenuTest, TheSingleHelpEditionRenamesHelpContentsAndDropsTheFinder) {
  HMENU bar = BuildMainMenu();
  AdjustMainMenu(bar, kEditionSingleHelp, true);
  HMENU help = GetSubMenu(bar, 5);
  // GetMenuState answers with all bits set when the command isn't in the menu.
  EXPECT_EQ(GetMenuState(help, kCommandHelpFinder, MF_BYCOMMAND), 0xFFFFFFFFu);
  WCHAR text[64] = {};
  GetMenuStringW(help, kCommandHelpContents, text, 64, MF_BYCOMMAND);
  EXPECT_EQ(std::u16string(text), nx::test::ServerMessage(kTextSingleHelp));
  DestroyMenu(bar);
}

// Of the six menus, those at positions 0, 2 and 4 remain. File is reduced to the end command, View
// is untouched, and Tools loses three entries.
TEST_F(MainMenuTest, TheTrayOnlyEditionKeepsFileWithEndViewAndTrimmedTools) {
  HMENU bar = BuildMainMenu();
  const Shape full = ShapeOf(bar);
  AdjustMainMenu(bar, kEditionTrayOnly, false);
  const Shape trimmed = ShapeOf(bar);
  EXPECT_EQ(trimmed.titles, (std::vector<std::u16string>{full.titles[0], full.titles[2], full.titles[4]}));
  EXPECT_EQ(trimmed.commands[0], std::vector<UINT>{kCommandEnd});
  EXPECT_EQ(trimmed.commands[1], full.commands[2]);
  std::vector<UINT> tools = full.commands[4];
  // Erases from the highest position down, so that one removal doesn't shift the next. From a b c
  // d e f g, taking out 6, 4 and 0 leaves b c d f.
  for (std::size_t position : {6u, 4u, 0u}) tools.erase(tools.begin() + static_cast<std::ptrdiff_t>(position));
  EXPECT_EQ(trimmed.commands[2], tools);
  DestroyMenu(bar);
}

}  // namespace
}  // namespace nx::ui::main_window
