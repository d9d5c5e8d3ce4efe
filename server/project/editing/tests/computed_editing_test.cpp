// The project's alias list (the targets it offers, the dialog on the project's aliases) and
// its advanced tag sheets, whose changes are undo steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "server/computed/alias.h"
#include "server/computed/alias_table.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/ui/alias_dialogs.h"
#include "server/computed/ui/computed_ui_ids.h"
#include "server/project/adapters/computed_project.h"
#include "server/project/editing/tests/editing_test_support.h"
#include "tests/support/server_resources.h"

namespace nx::project::editing::test {
namespace {

using nx::computed::views::AliasTarget;

// The targets as "path" lines, depth first.
void Flatten(const std::vector<AliasTarget>& targets, std::vector<std::u16string>& paths) {
  // Pre-order walk: a target's path goes in ahead of its children's, so Channel1 is followed by
  // Channel1.Device1 and then Channel1.Device1.G1. The expected lists below depend on that order.
  for (const AliasTarget& target : targets) {
    paths.emplace_back(std::u16string_view(target.path));
    Flatten(target.children, paths);
  }
}

// The member order matters: `installed` takes the address of `resolver`, so the resolver has to be
// built first and is destroyed after the services are taken out again. The constructor's body runs
// once the members exist, so the sample project is built with the services already installed.
class AliasEditingTest : public EditingTest {
 protected:
  AliasEditingTest() { BuildProject(); }

  nx::project::adapters::ComputedProject resolver{project};
  computed::ScopedProjectServices installed{&resolver};
  nx::ui::ScopedResourceModule resources{nx::test::ServerResources()};
  std::vector<std::u16string> Paths(bool ownGroups) {
    std::vector<std::u16string> paths;
    Flatten(AliasTargetsOf(project, ownGroups), paths);
    return paths;
  }
};

TEST_F(AliasEditingTest, TheTargetsAreTheChannelsDevicesAndGroupsThenTheComputedGroups) {
  // The computed root is still empty here, so no _AdvancedTags entry follows the channels. Adding
  // Calc below brings in both the root's path and the group's.
  EXPECT_EQ(Paths(false), (std::vector<std::u16string>{u"Channel1", u"Channel1.Device1", u"Channel1.Device1.G1",
                                                       u"Channel2", u"Channel2.Device2"}));
  auto* calc = new CAdvancedTagGroup();
  calc->SetName(u"Calc");
  ASSERT_TRUE(project.GetAdvancedTagRoot().AddTagGroup(calc));
  const std::vector<std::u16string> paths = Paths(false);
  // Guards the index below: with fewer than two paths, size() - 2 would wrap around to a huge
  // unsigned value.
  ASSERT_GE(paths.size(), 2u);
  EXPECT_EQ(paths[paths.size() - 2], u"_AdvancedTags");
  EXPECT_EQ(paths.back(), u"_AdvancedTags.Calc");
  // The channels' own groups that they let be aliased come only when asked for.
  const std::vector<std::u16string> withOwn = Paths(true);
  EXPECT_GE(withOwn.size(), paths.size());
}

TEST_F(AliasEditingTest, EditAliasesRunsTheListOnTheProjectsAliases) {
  project.GetAliasTable().Add(new CAlias(u"Pump", u"Channel1.Device1"));
  std::vector<std::u16string> names;
  // The script plays the user and has to be in place before the modal call. It copies the row
  // texts out because the list control is gone once EditAliases returns.
  nx::ui::ScriptedDialogs script{[&](CWnd& dialog) {
    auto* list = dialog.GetDlgItemAs<CListCtrl>(nx::computed::views::kAliasList);
    for (int row = 0; row < list->GetItemCount(); ++row)
      names.emplace_back(std::u16string_view(list->GetItemText(row, 0)));
  }};
  editor.EditAliases(nullptr);
  EXPECT_NE(std::find(names.begin(), names.end(), u"Pump"), names.end());
}

TEST_F(AliasEditingTest, AnAdvancedTagMadeInItsSheetIsOneUndoStep) {
  CAdvancedTagGroup& root = project.GetAdvancedTagRoot();
  nx::ui::ScriptedDialogs script{[](CWnd& sheet) {
    // The text fields belong to the active page, while the OK button belongs to the sheet around
    // it, so the script needs both windows. A failed ASSERT in the lambda leaves just the lambda;
    // the test goes on and fails at the search for Sum.
    CWnd& page = *static_cast<CPropertySheet&>(sheet).GetActivePage();
    ASSERT_TRUE(nx::ui::user::ReplaceText(page, nx::computed::views::kTagName, u"Sum"));
    ASSERT_TRUE(nx::ui::user::ReplaceText(page, nx::computed::views::kExpression,
                                          u"TAG(Channel1.Device1.Counter) + TAG(Channel1.Device1.Ramp)"));
    ASSERT_TRUE(nx::ui::user::Click(sheet, IDOK));
  }};
  const int before = editor.GetUndoCount();
  editor.NewAdvancedTag(CAdvancedTag::kDerived, &root, nullptr);
  ASSERT_NE(root.GetTags().Find(u"Sum"), nullptr);
  // The test opens no record of its own, so the one extra step was opened and committed by the
  // sheet through the editor's host.
  EXPECT_EQ(editor.GetUndoCount(), before + 1);
  editor.Undo();
  EXPECT_EQ(root.GetTags().Find(u"Sum"), nullptr);
}

}  // namespace
}  // namespace nx::project::editing::test
