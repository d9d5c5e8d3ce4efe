// The application as the plug-in hosts reach it: the tag browse dialog that a plug-in opens
// through the plug-in server, on the default project "simdemo.opf".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/user_input.h"
#include "server/runtime/app/app_plugin_server.h"
#include "server/ui/tag_sheets/tag_sheet_ids.h"
#include "tests/end_to_end/nexhost_fixture.h"

namespace nx::app::test {
namespace {

// The item reached by the names from the top of the tree down; null when one is missing.
HTREEITEM FindItem(const CTreeCtrl& tree, const std::vector<std::u16string>& names) {
  HTREEITEM item = nullptr;
  HTREEITEM level = tree.GetRootItem();
  for (const std::u16string& name : names) {
    item = level;
    while (item != nullptr && std::u16string(tree.GetItemText(item)) != name) item = tree.GetNextSiblingItem(item);
    if (item == nullptr) return nullptr;
    level = tree.GetChildItem(item);
  }
  return item;
}

// The dialog opens over the main window with the project's tags: a tag chosen with OK gives
// its dotted path; a device leaves OK disabled, and the dialog, cancelled, keeps the text.
TEST(NexhostPlugInServerTest, PlugInsBrowseTheProjectsTags) {
  struct Case {
    const char* name;
    std::vector<std::u16string> selected;
    bool chosen;
    std::u16string path;
  };
  const Case cases[] = {
      {"a tag", {u"Simulator", u"Registers", u"Register1"}, true, u"Simulator.Registers.Register1"},
      {"a device", {u"Simulator", u"Functions"}, false, u"kept"},
  };
  ProgramFolder folder;
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  ASSERT_TRUE(server.started);
  AppPlugInServer plugIns(server.app);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
      auto* tree = dialog.GetDlgItemAs<CTreeCtrl>(ui::tags::kBrowseTree);
      ASSERT_NE(tree, nullptr);
      const HTREEITEM item = FindItem(*tree, c.selected);
      ASSERT_NE(item, nullptr);
      ASSERT_TRUE(ui::user::ClickTreeItem(tree->m_hWnd, item));
      EXPECT_EQ(ui::user::Click(dialog, IDOK), c.chosen);
    }};
    CString path(u"kept");
    EXPECT_EQ(plugIns.BrowseTag(plugIns.GetMainWindow(), path), c.chosen);
    EXPECT_EQ(std::u16string(path), c.path);
    EXPECT_EQ(dialogs.Shown().size(), 1u);
  }
}

}  // namespace
}  // namespace nx::app::test
