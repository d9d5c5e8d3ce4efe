// The alias list and alias properties dialogs, driven by control ID.
#include "server/computed/ui/alias_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/resources/version.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "server/computed/alias.h"
#include "server/computed/alias_table.h"
#include "server/computed/tests/fake_project.h"
#include "server/computed/ui/computed_ui_ids.h"
#include "server/widgets/confirm_deletions.h"
#include "tests/support/resource_application.h"
#include "tests/support/temp_folder.h"

namespace nx::computed::views {
namespace {

namespace user = nx::ui::user;

// The registry names under which the profile is kept.
constexpr nx::resources::ModuleVersionRecord kHostVersion{.companyName = u"Valdora", .productName = u"Plexaro"};
// Registered during static initialization, so the names are in place before a test opens the
// profile.
const nx::resources::ModuleVersionRegistrar kHostVersionRegistrar{kHostVersion};

bool Enabled(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// Keeps the row order, so comparing the result checks the sorting as well as the contents.
std::vector<std::u16string> Names(CWnd& dialog) {
  std::vector<std::u16string> names;
  auto* list = dialog.GetDlgItemAs<CListCtrl>(kAliasList);
  for (int row = 0; row < list->GetItemCount(); ++row)
    names.emplace_back(std::u16string_view(list->GetItemText(row, 0)));
  return names;
}

// Starts at true, so a delete asks unless the test clears the flag.
class Confirm final : public nx::widgets::ConfirmDeletionsSource {
 public:
  bool ConfirmDeletions() override { return confirm; }
  bool confirm = true;
};

class AliasDialogsTest : public ::testing::Test {
 protected:
  AliasDialogsTest() {
    // A store in the temporary folder gives each test an empty profile. Without it, a checkbox
    // state saved by one test would change what the next one sees.
    nx::registry::UseStoreFile(folder.Wide("registry.reg"));
    // These two tables are what an alias can be mapped to. Channel9.Device9 is left out on
    // purpose, so the alias Lost has no target.
    project.AddLeafTable(u"Channel1.Device1");
    project.AddLeafTable(u"Channel1.Device1.Group");
    previousConfirm = nx::widgets::InstallConfirmDeletionsSource(&confirm);
    Add(u"Pump", u"Channel1.Device1", 100);
    Add(u"Channel1_Device1", u"Channel1.Device1", 0);  // internal
    Add(u"Lost", u"Channel9.Device9", 0);              // mapped to nothing
  }
  // The installed source is a member of this fixture, so the earlier one has to be back before it
  // is destroyed.
  ~AliasDialogsTest() override { nx::widgets::InstallConfirmDeletionsSource(previousConfirm); }

  // The table takes over the new alias; nothing here deletes it.
  void Add(const WCHAR* name, const WCHAR* mappedTo, DWORD rate) {
    auto* alias = new CAlias(name, mappedTo);
    alias->SetScanRate(rate);
    aliases.Add(alias);
  }
  // Built from the inside out, because each target holds its children by value: Group goes into
  // Device1, and Device1 into Channel1. Each has a short label and a full path, and the label is
  // what Item searches for.
  static std::vector<AliasTarget> Targets() {
    AliasTarget group{u"Group", u"Channel1.Device1.Group", {}};
    AliasTarget device{u"Device1", u"Channel1.Device1", {group}};
    return {AliasTarget{u"Channel1", u"Channel1", {device}}};
  }
  // The tree item of the dialog whose text is `name`, searched depth first.
  static HTREEITEM Item(CWnd& dialog, const WCHAR* name) {
    auto* tree = dialog.GetDlgItemAs<CTreeCtrl>(kAliasTargets);
    std::vector<HTREEITEM> open{tree->GetRootItem()};
    while (!open.empty()) {
      HTREEITEM item = open.back();
      open.pop_back();
      if (item == nullptr) continue;
      if (tree->GetItemText(item) == name) return item;
      // The sibling is pushed first so that the child is popped first. With equal texts, the first
      // item in tree order wins.
      open.push_back(tree->GetNextSiblingItem(item));
      open.push_back(tree->GetChildItem(item));
    }
    return nullptr;
  }
  // Gives null for an unknown name, which the tests use to check that an alias is gone.
  CAlias* Alias(const WCHAR* name) { return static_cast<CAlias*>(aliases.Find(name)); }
  // Each step drives one dialog, in the order in which the dialogs open. The script must exist
  // before the list is shown, because the call runs the list modally and returns when it has
  // closed.
  void Run(std::initializer_list<nx::ui::ModalDriver> steps) {
    nx::ui::ScriptedDialogs script(steps);
    ShowAliasListDialog(aliases, Targets, u"/projects/plant.opf");
  }

  // The order of the members matters: installed takes the address of project, and the alias table
  // comes last so that it is destroyed while the project services are still installed.
  TempFolder folder;
  computed::test::FakeProject project;
  ScopedProjectServices installed{&project};
  nx::ui::ScopedResourceModule resourceModule{nx::test::ServerResources()};
  Confirm confirm;
  nx::widgets::ConfirmDeletionsSource* previousConfirm = nullptr;
  CAliasTable aliases;
};

TEST_F(AliasDialogsTest, TheListShowsValidAliasesAndInternalOnesOnlyWhenAsked) {
  Run({[](CWnd& dialog) {
    EXPECT_EQ(dialog.IsDlgButtonChecked(kAliasShowInternal), BST_CHECKED);  // the default
    // Lost is missing although internal aliases are shown, because its target does not exist.
    EXPECT_EQ(Names(dialog), (std::vector<std::u16string>{u"Channel1_Device1", u"Pump"}));
    ASSERT_TRUE(user::Click(dialog, kAliasShowInternal));
    EXPECT_EQ(Names(dialog), std::vector<std::u16string>{u"Pump"});
    ASSERT_TRUE(user::ClickColumnHeader(dialog, kAliasList, 0));
    ASSERT_TRUE(user::Click(dialog, IDCANCEL));
  }});
  // The fallback passed here is 1, so a 0 can come only from a value the dialog has stored.
  EXPECT_EQ(nx::ui::GetAppProfileInt(u"Alias List", u"Show Internal Aliases", 1), 0);
  // A second dialog starts from the stored setting and hides the internal alias at once.
  Run({[](CWnd& dialog) { EXPECT_EQ(Names(dialog), std::vector<std::u16string>{u"Pump"}); }});
}

TEST_F(AliasDialogsTest, EditAndDeleteNeedASelectedAlias) {
  Run({[](CWnd& dialog) {
    auto* list = dialog.GetDlgItemAs<CListCtrl>(kAliasList);
    // Index -1 applies the change to all rows, which clears any selection the list opened with.
    list->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_FALSE(Enabled(dialog, kAliasEdit));
    EXPECT_FALSE(Enabled(dialog, kAliasDelete));
    ASSERT_TRUE(user::ClickListItem(dialog, kAliasList, 1));
    EXPECT_TRUE(Enabled(dialog, kAliasEdit));
    EXPECT_TRUE(Enabled(dialog, kAliasDelete));
  }});
}

TEST_F(AliasDialogsTest, ANewAliasIsCheckedAndAddedOnOk) {
  // No answers are scripted; the two boxes expected here just report a refusal.
  nx::ui::ScriptedMessageBoxes boxes;
  // The click opens the properties dialog, which the next step drives while this one is still
  // waiting.
  Run({[](CWnd& list) { ASSERT_TRUE(user::Click(list, kAliasNew)); },
       [](CWnd& dialog) {
         EXPECT_FALSE(Enabled(dialog, IDOK));  // no mapping yet
         ASSERT_TRUE(user::ClickTreeItem(dialog.GetDlgItem(kAliasTargets)->m_hWnd, Item(dialog, u"Group")));
         CString mapped;
         dialog.GetDlgItemText(kAliasMappedTo, mapped);
         EXPECT_EQ(mapped, u"Channel1.Device1.Group");
         EXPECT_FALSE(Enabled(dialog, IDOK));  // no name yet
         ASSERT_TRUE(user::Type(dialog.GetDlgItem(kAliasName)->m_hWnd, u"_Tank\"s"));
         CString name;
         dialog.GetDlgItemText(kAliasName, name);
         EXPECT_EQ(name, u"_Tanks");  // the double quote cannot be typed
         // Saved as 1230: the rate is brought to a multiple of ten.
         ASSERT_TRUE(user::ReplaceText(dialog, kAliasScanRate, u"1234"));
         ASSERT_TRUE(user::Click(dialog, IDOK));
         EXPECT_NE(dialog.m_hWnd, nullptr);  // refused: the underscore
         // Differs from the existing Pump in case alone, so name comparison ignores case.
         ASSERT_TRUE(user::ReplaceText(dialog, kAliasName, u"PUMP"));
         ASSERT_TRUE(user::Click(dialog, IDOK));  // refused: the name is taken
         // Matches Lost by the same rule, but that alias has no valid target, so it is replaced
         // without a message.
         ASSERT_TRUE(user::ReplaceText(dialog, kAliasName, u"lost"));
         ASSERT_TRUE(user::Click(dialog, IDOK));  // the alias of nothing gives way
       }});
  const auto shown = boxes.Boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, u"Names may not begin with an underscore ('_').");
  EXPECT_EQ(shown[1].text, u"The alias name 'PUMP' is already in use.");
  ASSERT_NE(Alias(u"lost"), nullptr);
  // Compares the spelling, since the lookup would also find the old Lost.
  EXPECT_EQ(CString(Alias(u"lost")->GetName()), u"lost");
  EXPECT_EQ(Alias(u"lost")->GetMappedTo(), u"Channel1.Device1.Group");
  EXPECT_EQ(Alias(u"lost")->GetScanRate(), 1230u);
  // Three at the start, less Lost, plus lost.
  EXPECT_EQ(aliases.GetCount(), 3);
}

TEST_F(AliasDialogsTest, EditingStartsOnTheMappedItemAndCancelChangesNothing) {
  Run({[](CWnd& list) {
         // Row 1 is Pump, after Channel1_Device1. Each double click opens a properties dialog,
         // handled by the second and third steps in turn while this step waits.
         ASSERT_TRUE(user::DoubleClickListItem(list, kAliasList, 1));  // cancelled
         ASSERT_TRUE(user::DoubleClickListItem(list, kAliasList, 1));  // renamed
         EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"Channel1_Device1", u"Renamed"}));
       },
       [this](CWnd& dialog) {
         auto* tree = dialog.GetDlgItemAs<CTreeCtrl>(kAliasTargets);
         // The dialog finds the item from the alias's path, selects it and also marks it bold.
         EXPECT_EQ(tree->GetSelectedItem(), Item(dialog, u"Device1"));
         EXPECT_NE(tree->GetItemState(Item(dialog, u"Device1"), TVIS_BOLD) & TVIS_BOLD, 0u);
         // An existing alias brings both a name and a mapping, so OK is available from the start,
         // unlike for a new one.
         EXPECT_TRUE(Enabled(dialog, IDOK));
         ASSERT_TRUE(user::ReplaceText(dialog, kAliasName, u"Renamed"));
         ASSERT_TRUE(user::Click(dialog, IDCANCEL));
       },
       [](CWnd& dialog) {
         ASSERT_TRUE(user::ReplaceText(dialog, kAliasName, u"Renamed"));
         ASSERT_TRUE(user::Click(dialog, IDOK));
       }});
  EXPECT_EQ(Alias(u"Pump"), nullptr);
  EXPECT_NE(Alias(u"Renamed"), nullptr);
}

TEST_F(AliasDialogsTest, DeleteAsksWhenDeletionsAreConfirmed) {
  // The answers are used in order: No for the first click on Delete, Yes for the second.
  nx::ui::ScriptedMessageBoxes boxes{IDNO, IDYES};
  Run({[](CWnd& list) {
    ASSERT_TRUE(user::ClickListItem(list, kAliasList, 1));
    ASSERT_TRUE(user::Click(list, kAliasDelete));
    EXPECT_EQ(Names(list).size(), 2u);
    // The answer No leaves the row selected, so Delete can be clicked again directly.
    ASSERT_TRUE(user::Click(list, kAliasDelete));
    EXPECT_EQ(Names(list), std::vector<std::u16string>{u"Channel1_Device1"});
  }});
  EXPECT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(Alias(u"Pump"), nullptr);
  confirm.confirm = false;
  Run({[](CWnd& list) {
    // After Pump is gone, row 0 is the internal alias, which can be deleted as well.
    ASSERT_TRUE(user::ClickListItem(list, kAliasList, 0));
    ASSERT_TRUE(user::Click(list, kAliasDelete));
    // The list is empty, though Lost is still in the table.
    EXPECT_TRUE(Names(list).empty());
  }});
  // Still two, so the delete with confirmation off raised no box.
  EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(AliasDialogsTest, ExportAndImportGoThroughTheChosenFiles) {
  const std::u16string path = folder.Wide("aliases.csv");
  // One path for the export and one for the import; both name the same file.
  nx::ui::ScriptedFileDialogs files{path, path};
  nx::ui::ScriptedMessageBoxes boxes;
  Run({[](CWnd& list) {
    ASSERT_TRUE(user::Click(list, kAliasShowInternal));  // user aliases only
    ASSERT_TRUE(user::Click(list, kAliasExport));
  }});
  // The export follows the filter of the list, so the internal alias is left out, and so is Lost.
  // Names and targets are quoted, the rate is not.
  EXPECT_EQ(folder.ReadAll("aliases.csv"), "Alias Name,Mapped To,Scan Rate\r\n\"Pump\",\"Channel1.Device1\",100\r\n");
  // This file has no rate column and no quotes, and its row for Valve is still accepted.
  folder.WriteAll("aliases.csv", "Alias Name,Mapped To\r\nValve,Channel1.Device1.Group\r\nBad,Nowhere.At.All\r\n");
  Run({[](CWnd& list) {
    ASSERT_TRUE(user::Click(list, kAliasImport));
    // Import adds to the aliases already there. The internal one stays hidden because the first
    // dialog stored that setting.
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"Pump", u"Valve"}));
  }});
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Line 2 of the CSV file: the alias cannot be mapped to 'Nowhere.At.All'.");
}

}  // namespace
}  // namespace nx::computed::views
