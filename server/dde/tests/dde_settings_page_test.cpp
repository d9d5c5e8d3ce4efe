// The "DDE" page, driven headless by control ID in the settings dialog, with its template and
// texts taken from the resource file.
#include "server/dde/dde_settings_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/paths/paths.h"
#include "platform/sync/message_window.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_messages.h"
#include "server/dde/dde_settings.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/nexres/resource_file.h"
#include "server/runtime/settings/tests/settings_test_support.h"
#include "tests/support/pump_until.h"

namespace {

using nx::dde::CDdeSettings;
using nx::dde::CDdeSettingsPage;
using nx::settings::test::ResourceApplication;
using nx::ui::user::Click;
using nx::ui::user::ReplaceText;

// Shows the real settings dialog and works its controls from a script. A message window stands in
// for the main window and collects the commands the page sends, and ScriptedMessageBoxes records
// the refusals. The settings object is the one the page edits, so a test reads the outcome from it
// after the dialog has closed.
class DdeSettingsPageTest : public nx::settings::test::SettingsTest {
 protected:
  DdeSettingsPageTest() {
    // In force until the constructor returns, which covers the loading of the resource file.
    nx::paths::ScopedProgramFolder folder(nx::paths::FromOs(NX_PROGRAM_DIR));
    EXPECT_TRUE(resources.Load());
    mainWindow = nx::sync::CreateMessageWindow([this](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
      // For a command sent by code rather than by a control or menu, wParam is the bare command
      // ID, so it is kept whole.
      if (message == WM_COMMAND) commands.push_back(static_cast<UINT>(wParam));
      return 0;
    });
    application = std::make_unique<ResourceApplication>(resources.GetModule(), mainWindow);
    // The services hold a plain pointer to the application. It is declared before them and so
    // outlives them.
    installed.emplace(nx::model::host::RuntimeServices{application.get(), nullptr, nullptr});
    resourceModule.emplace(resources.GetModule());
    // Written before Register, which loads the settings at once. The other keys are missing and
    // take their defaults, such as 100 ms for the client update.
    WriteIni("[DDE]\nRequest Timeout (ms)=5000\n");
    list.Register(&settings);
  }
  // The window goes before the members, since its callback writes to commands.
  ~DdeSettingsPageTest() override { nx::sync::DestroyMessageWindow(mainWindow); }

  // Opens the dialog and hands its sheet and active page to the script. The script must end by
  // pressing a button that closes the sheet, as the call returns only after that.
  void ShowSettings(const std::function<void(CPropertySheet&, CWnd&)>& script) {
    nx::ui::ScriptedDialogs dialogs{[&](CWnd& sheet) {
      auto& propertySheet = static_cast<CPropertySheet&>(sheet);
      script(propertySheet, *propertySheet.GetActivePage());
    }};
    list.ShowSettings(nullptr);
  }

  static bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  static CString Text(CWnd& page, int id) {
    CString text;
    page.GetDlgItem(id)->GetWindowText(text);
    return text;
  }
  // The commands the main window got.
  std::vector<UINT> Commands() {
    // The condition is never true, so this pumps for the full 20 ms. That lets a posted command
    // arrive, and also shows up one that should not have been sent.
    nx::sync::testing::PumpMessagesUntil([] { return false; }, std::chrono::milliseconds(20));
    return commands;
  }

  nx::nexres::CResourceFile resources;
  HWND mainWindow = nullptr;
  std::vector<UINT> commands;
  std::unique_ptr<ResourceApplication> application;
  std::optional<nx::model::host::ScopedRuntimeServices> installed;
  std::optional<nx::ui::ScopedResourceModule> resourceModule;
  nx::ui::ScriptedMessageBoxes boxes;
  CDdeSettings settings{u"nexdde"};
};

TEST_F(DdeSettingsPageTest, ShowsTheCategoryAndEnablesTheOptionsWithTheService) {
  ShowSettings([&](CPropertySheet& sheet, CWnd& page) {
    EXPECT_EQ(sheet.GetActivePage()->GetTemplateId(), CDdeSettingsPage::kTemplate);
    EXPECT_EQ(Text(page, CDdeSettingsPage::kServiceNameEdit), CString(u"nexdde"));
    EXPECT_EQ(Text(page, CDdeSettingsPage::kClientUpdateEdit), CString(u"100"));
    // The page shows the time out in seconds, 5 for the 5000 ms in the file, but the client update
    // in milliseconds.
    EXPECT_EQ(Text(page, CDdeSettingsPage::kRequestTimeoutEdit), CString(u"5"));
    EXPECT_TRUE(Enabled(page, CDdeSettingsPage::kTextBox));
    // The service is enabled by default, so this click turns it off and must disable every option
    // that depends on it.
    Click(page, CDdeSettingsPage::kEnabledBox);
    for (int id : {CDdeSettingsPage::kNetDdeBox, CDdeSettingsPage::kServiceNameEdit, CDdeSettingsPage::kPackedBox,
                   CDdeSettingsPage::kXlTableBox, CDdeSettingsPage::kTextBox, CDdeSettingsPage::kClientUpdateEdit,
                   CDdeSettingsPage::kRequestTimeoutEdit}) {
      EXPECT_FALSE(Enabled(page, id)) << id;
    }
    sheet.PressButton(PSBTN_CANCEL);
  });
  // Cancel drops the cleared box: the setting is unchanged and no restart is requested.
  EXPECT_TRUE(settings.enabled);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(DdeSettingsPageTest, OkStoresAChangedPageAndRestartsTheServer) {
  ShowSettings([&](CPropertySheet& sheet, CWnd& page) {
    ReplaceText(page, CDdeSettingsPage::kServiceNameEdit, u"Plant");
    Click(page, CDdeSettingsPage::kTextBox);
    ReplaceText(page, CDdeSettingsPage::kClientUpdateEdit, u"250");
    // Seconds again: 30 is stored as 30000 ms, while the 250 above is stored as it is.
    ReplaceText(page, CDdeSettingsPage::kRequestTimeoutEdit, u"30");
    sheet.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(settings.serviceName, CString(u"Plant"));
  EXPECT_FALSE(settings.textAllowed);
  EXPECT_EQ(settings.clientUpdateMs, 250u);
  EXPECT_EQ(settings.requestTimeoutMs, 30000u);
  // Exactly one command, so several changes on the page lead to a single restart.
  EXPECT_EQ(Commands(), std::vector<UINT>{CDdeSettingsPage::kRestartDdeCommand});
}

TEST_F(DdeSettingsPageTest, RefusesAnEmptyNameAndValuesOutOfRangeAndKeepsTheReservedName) {
  settings.reservedServiceName = u"nexhost";
  ShowSettings([&](CPropertySheet& sheet, CWnd& page) {
    ReplaceText(page, CDdeSettingsPage::kServiceNameEdit, u"");
    // A refused OK leaves the sheet open, which lets the script go on with the same page.
    sheet.PressButton(PSBTN_OK);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes().at(0).text, u"Enter a DDE service name.");
    // The reserved name in other case raises no box of its own: the one added by the next OK is
    // for the update time of 10.
    ReplaceText(page, CDdeSettingsPage::kServiceNameEdit, u"NEXHOST");
    ReplaceText(page, CDdeSettingsPage::kClientUpdateEdit, u"10");
    sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(boxes.Boxes().size(), 2u) << "a client update below 20 ms is refused";
    ReplaceText(page, CDdeSettingsPage::kClientUpdateEdit, u"20");
    sheet.PressButton(PSBTN_OK);
  });
  // The last OK was accepted with NEXHOST still in the edit, yet the reserved name was not stored
  // and the former one stayed.
  EXPECT_EQ(settings.serviceName, CString(u"nexdde"));
  EXPECT_EQ(settings.clientUpdateMs, 20u);
}

}  // namespace
