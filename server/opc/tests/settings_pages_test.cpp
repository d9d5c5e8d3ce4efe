// The two OPC settings pages, driven headless by control ID in a property sheet.
#include "server/opc/settings_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/user_input.h"
#include "server/model/dialogs/dialog_services.h"

namespace nx::opc {
namespace {

constexpr CLSID kServer{0x1, 0x2, 0x3, {0, 0, 0, 0, 0, 0, 0, 4}};

// DoModal blocks until the sheet closes, so the script is installed first and runs from inside the
// modal loop. Each script has to finish by pressing OK or Cancel. The help flag is set because one
// test presses the Help button.
void RunSheet(CPropertyPage& page, const std::function<void(CPropertySheet&)>& script) {
  CPropertySheet sheet(u"Settings");
  sheet.m_psh.dwFlags |= PSH_HASHELP;
  sheet.AddPage(&page);
  nx::ui::ScriptedDialogs dialogs{[&](CWnd&) { script(sheet); }};
  sheet.DoModal();
}

// The cast is unchecked, so id must name a tree control on that page.
CTreeCtrl& TreeOf(CWnd& page, int id) { return *static_cast<CTreeCtrl*>(page.GetDlgItem(id)); }

// Counts from zero along the root items, so index must be below the number of root items.
HTREEITEM Item(CTreeCtrl& tree, int index) {
  HTREEITEM item = tree.GetRootItem();
  while (index-- > 0) item = tree.GetNextSiblingItem(item);
  return item;
}

// Keeps the topic numbers in the order they were requested. The undo methods are empty because the
// pages are tested here only for their help calls.
class RecordingHelp final : public nx::model::DialogServices {
 public:
  void BeginUndoEdit() override {}
  void RecordUndoObject(CTableObj*) override {}
  void CommitUndo() override {}
  void WinHelp(DWORD data, UINT) override { topics.push_back(data); }
  std::vector<DWORD> topics;
};

// Changes go in through the controls and reach the settings when OK is pressed. The waits are
// edited in seconds and stored in milliseconds: 0 is raised to 1 second, giving 1000, and 99 is
// lowered to 60 seconds, giving 60000.
TEST(OpcSettingsPagesUi, DaPageShowsTheOptionsAndClampsTheWaitsOnApply) {
  COpcDaSettings settings(kServer);
  settings.showTagProperties = false;
  // One answer is enough for both clicks on the DCOM item, since only the first of them shows a
  // box. Two clicks also bring the option back to its initial true.
  nx::ui::ScriptedMessageBoxes boxes{IDOK};
  COpcDaSettingsPage page(settings);
  RunSheet(page, [&](CPropertySheet& sheet) {
    CTreeCtrl& tree = TreeOf(page, COpcDaSettingsPage::kOptionTree);
    ASSERT_EQ(tree.GetCount(), 7u);
    EXPECT_TRUE(tree.GetCheck(Item(tree, 0)));
    EXPECT_FALSE(tree.GetCheck(Item(tree, 6)));
    EXPECT_EQ(page.GetDlgItemInt(COpcDaSettingsPage::kShutdownEdit, nullptr, FALSE), 5u);
    EXPECT_EQ(page.GetDlgItemInt(COpcDaSettingsPage::kSynchronousEdit, nullptr, FALSE), 15u);
    nx::ui::user::ClickTreeCheckBox(tree.GetSafeHwnd(), Item(tree, 1));  // DA 2.0 off
    nx::ui::user::ClickTreeCheckBox(tree.GetSafeHwnd(), Item(tree, 5));  // DCOM security: explained once
    nx::ui::user::ClickTreeCheckBox(tree.GetSafeHwnd(), Item(tree, 5));
    nx::ui::user::ReplaceText(page, COpcDaSettingsPage::kShutdownEdit, u"0");
    nx::ui::user::ReplaceText(page, COpcDaSettingsPage::kSynchronousEdit, u"99");
    sheet.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_FALSE(settings.da20Enabled);
  EXPECT_TRUE(settings.useDcomSecurity);
  EXPECT_EQ(settings.GetShutdownWaitPeriod(), 1000u);
  EXPECT_EQ(settings.GetSynchronousRequestsWaitPeriod(), 60000u);
}

// Checking the box turns options 0 and 6 on and option 1 off, and disables the tree. Unchecking it
// leaves those options alone, so after OK the settings still hold the compliant set and count as
// compliant although the box is empty.
TEST(OpcSettingsPagesUi, CompliantBoxSetsTheCompliantSetAndLocksTheTree) {
  COpcComplianceSettings settings;
  COpcComplianceSettingsPage page(settings);
  RunSheet(page, [&](CPropertySheet& sheet) {
    CTreeCtrl& tree = TreeOf(page, COpcComplianceSettingsPage::kOptionTree);
    ASSERT_EQ(tree.GetCount(), 7u);
    EXPECT_TRUE(tree.IsWindowEnabled());
    nx::ui::user::Click(page, COpcComplianceSettingsPage::kCompliantBox);
    EXPECT_FALSE(tree.IsWindowEnabled());
    EXPECT_TRUE(tree.GetCheck(Item(tree, 0)));
    EXPECT_FALSE(tree.GetCheck(Item(tree, 1)));
    EXPECT_TRUE(tree.GetCheck(Item(tree, 6)));
    nx::ui::user::Click(page, COpcComplianceSettingsPage::kCompliantBox);  // unchecked, options unchanged
    sheet.PressButton(PSBTN_OK);
  });
  EXPECT_TRUE(settings.IsCompliant());
  EXPECT_EQ(settings.Options(), kCompliantSet);
}

TEST(OpcSettingsPagesUi, HelpOpensEachPagesTopic) {
  RecordingHelp help;
  // help is declared first so that it outlives the installation that points to it.
  nx::model::ScopedDialogServices installed(&help);
  COpcDaSettings da(kServer);
  COpcDaSettingsPage daPage(da);
  RunSheet(daPage, [](CPropertySheet& sheet) {
    sheet.PressButton(PSBTN_HELP);
    sheet.PressButton(PSBTN_CANCEL);
  });
  COpcComplianceSettings compliance;
  COpcComplianceSettingsPage compliancePage(compliance);
  RunSheet(compliancePage, [](CPropertySheet& sheet) {
    sheet.PressButton(PSBTN_HELP);
    sheet.PressButton(PSBTN_CANCEL);
  });
  // The order matters: 3018 comes from the DA page, which is run first, and 3019 from the
  // compliance page.
  EXPECT_EQ(help.topics, (std::vector<DWORD>{3018, 3019}));
}

}  // namespace
}  // namespace nx::opc
