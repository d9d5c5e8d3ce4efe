// The settings pages of the plug-in hosts, driven headless by control ID in a property sheet.
#include "server/runtime/plugin_hosts/settings_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/control_messages.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/user_input.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/runtime/plugin_hosts/plugin_settings.h"
#include "server/runtime/plugin_hosts/tests/plugin_test_support.h"

namespace nx::plugins::test {
namespace {

// Runs the page alone in a modal sheet and hands the open sheet to the script. DoModal returns
// only when the sheet closes, so a script has to end with a button that closes it.
INT_PTR RunSheet(CPropertyPage& page, const std::function<void(CPropertySheet&)>& script) {
  CPropertySheet sheet(u"Settings");
  // Without this flag the sheet offers no Help button for a script to press.
  sheet.m_psh.dwFlags |= PSH_HASHELP;
  sheet.AddPage(&page);
  nx::ui::ScriptedDialogs dialogs{[&](CWnd&) { script(sheet); }};
  return sheet.DoModal();
}

// Usable only from within a running script, when the page's window exists, and only with the ID of
// a control on that page, as the looked-up pointer is not checked.
bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

class RecordingHelp final : public nx::model::DialogServices {
 public:
  void BeginUndoEdit() override {}
  void RecordUndoObject(CTableObj*) override {}
  void CommitUndo() override {}
  void WinHelp(DWORD data, UINT command) override { topics.emplace_back(data, command); }
  std::vector<std::pair<DWORD, UINT>> topics;
};

class SettingsPagesTest : public PlugInHostTest {};

TEST_F(SettingsPagesTest, HelpOpensThePagesTopic) {
  RecordingHelp help;
  // Installed for the whole test, so both sheets report to the same recorder and the topics come
  // out in the order the sheets ran.
  nx::model::ScopedDialogServices installed(&help);
  CDxSettingsPage dx(true, [](bool) {});
  RunSheet(dx, [](CPropertySheet& sheet) {
    sheet.PressButton(PSBTN_HELP);
    sheet.PressButton(PSBTN_CANCEL);
  });
  CIoServerSettings settings;
  CIoServerSettingsPage fastDde(settings);
  RunSheet(fastDde, [](CPropertySheet& sheet) {
    sheet.PressButton(PSBTN_HELP);
    sheet.PressButton(PSBTN_CANCEL);
  });
  const std::vector<std::pair<DWORD, UINT>> expected = {{3031, HELP_CONTEXT}, {3028, HELP_CONTEXT}};
  EXPECT_EQ(help.topics, expected);
}

TEST_F(SettingsPagesTest, EnablePageHandsTheBoxToItsHostOnApply) {
  std::vector<bool> applied;
  // The page starts from false, so one click turns the box on and OK should hand over a single
  // true.
  CDxSettingsPage page(false, [&](bool enabled) { applied.push_back(enabled); });
  RunSheet(page, [&](CPropertySheet& sheet) {
    EXPECT_EQ(page.IsDlgButtonChecked(CDxSettingsPage::kEnabledBox), BST_UNCHECKED);
    nx::ui::user::Click(page, CDxSettingsPage::kEnabledBox);
    sheet.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(applied, std::vector<bool>{true});
}

TEST_F(SettingsPagesTest, FastDdePageEnablesTheEditWithTheBoxAndSavesForTheNextStart) {
  CIoServerSettings settings;
  settings.Load();
  nx::ui::ScriptedMessageBoxes boxes;
  // The page works on the settings object itself, which is why the checks below can read the
  // result from it; the object must outlive the page.
  CIoServerSettingsPage page(settings);
  RunSheet(page, [&](CPropertySheet& sheet) {
    EXPECT_TRUE(Enabled(page, CIoServerSettingsPage::kUpdateEdit));
    nx::ui::user::Click(page, CIoServerSettingsPage::kEnabledBox);
    EXPECT_FALSE(Enabled(page, CIoServerSettingsPage::kUpdateEdit));
    // The second click turns the box on again, so the edit accepts text and IsEnabled holds after
    // the reload.
    nx::ui::user::Click(page, CIoServerSettingsPage::kEnabledBox);
    nx::ui::user::ReplaceText(page, CIoServerSettingsPage::kUpdateEdit, u"250");
    sheet.PressButton(PSBTN_APPLYNOW);
    // Apply has already saved 250. A different value makes OK save once more, which shows both
    // that the last value wins and that the message is not repeated.
    nx::ui::user::ReplaceText(page, CIoServerSettingsPage::kUpdateEdit, u"300");
    sheet.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(settings.GetClientUpdateMs(), 300u);
  EXPECT_EQ(boxes.Boxes().size(), 1u) << "told once per page";
  // A second object loads from the store, proving that 300 was saved and not just held in memory.
  CIoServerSettings reloaded;
  reloaded.Load();
  EXPECT_EQ(reloaded.GetClientUpdateMs(), 300u);
  EXPECT_TRUE(reloaded.IsEnabled());
}

TEST_F(SettingsPagesTest, FastDdePageRefusesAPeriodOutOfRange) {
  CIoServerSettings settings;
  nx::ui::ScriptedMessageBoxes boxes;
  CIoServerSettingsPage page(settings);
  RunSheet(page, [&](CPropertySheet& sheet) {
    nx::ui::user::ReplaceText(page, CIoServerSettingsPage::kUpdateEdit, u"19");
    sheet.PressButton(PSBTN_OK);
    // OK is refused because of the 19, so the sheet is still open and needs Cancel to end the
    // modal loop.
    sheet.PressButton(PSBTN_CANCEL);
  });
  // Load was not called, so 100 is the value the object was built with, untouched by the refused
  // 19.
  EXPECT_EQ(settings.GetClientUpdateMs(), 100u);
  EXPECT_FALSE(boxes.Boxes().empty()) << "the range is shown";
}

}  // namespace
}  // namespace nx::plugins::test
