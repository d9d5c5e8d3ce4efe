// The string-list chooser, the technical support dialog and the versions dialog, driven by
// control ID.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/registry/registry_store.h"
#include "platform/resources/version.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/ui/dialogs/dialog_ids.h"
#include "server/ui/dialogs/string_list_dialog.h"
#include "server/ui/dialogs/tech_support_dialog.h"
#include "server/ui/dialogs/version_dialog.h"
#include "tests/support/resource_application.h"
#include "tests/support/temp_folder.h"

namespace nx::configui {
namespace {

namespace user = nx::ui::user;

// The registry names under which the profile is kept.
constexpr nx::resources::ModuleVersionRecord kHostVersion{.companyName = u"Valdora", .productName = u"Plexaro"};
const nx::resources::ModuleVersionRegistrar kHostVersionRegistrar{kHostVersion};

bool Enabled(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

std::u16string Text(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return std::u16string(std::u16string_view(text));
}

class SmallDialogsTest : public ::testing::Test {
 protected:
  SmallDialogsTest() { nx::registry::UseStoreFile(folder.Wide("registry.reg")); }
  TempFolder folder;
  nx::test::ResourceApplication application;
  nx::model::host::ScopedRuntimeServices services{nx::model::host::RuntimeServices{&application, nullptr, nullptr}};
  nx::ui::ScopedResourceModule resourceModule{nx::test::ServerResources()};
};

TEST_F(SmallDialogsTest, TheChooserTakesTheSelectedOrDoubleClickedString) {
  nx::ui::ScriptedDialogs script{[](CWnd& shown) {
                                   CString title;
                                   shown.GetWindowText(title);
                                   EXPECT_EQ(std::u16string_view(title), u"Choose a channel");
                                   auto* list = shown.GetDlgItemAs<CListBox>(kStringList);
                                   ASSERT_EQ(list->GetCount(), 3);
                                   CString first;
                                   list->GetText(0, first);
                                   EXPECT_EQ(std::u16string_view(first), u"Channel2");  // the given order
                                   EXPECT_FALSE(shown.GetDlgItem(kStringListExtra)->IsWindowVisible());
                                   EXPECT_FALSE(Enabled(shown, IDOK));
                                   ASSERT_TRUE(user::ChooseItem(shown, kStringList, 1));
                                   EXPECT_TRUE(Enabled(shown, IDOK));
                                   ASSERT_TRUE(user::Click(shown, IDOK));
                                 },
                                 [](CWnd& shown) {
                                   EXPECT_TRUE(shown.GetDlgItem(kStringListExtra)->IsWindowVisible());
                                   EXPECT_FALSE(Enabled(shown, IDOK));  // nothing to choose: only Cancel
                                   ASSERT_TRUE(user::Click(shown, IDCANCEL));
                                 }};
  CStringListDlg chooser(u"Choose a channel", {u"Channel2", u"Channel1", u"Channel3"}, false);
  EXPECT_EQ(chooser.DoModal(), IDOK);
  EXPECT_EQ(std::u16string_view(chooser.GetChosen()), u"Channel1");
  CStringListDlg empty(u"Nothing", {}, true);
  EXPECT_EQ(empty.DoModal(), IDCANCEL);
  EXPECT_TRUE(empty.GetChosen().IsEmpty());
}

TEST_F(SmallDialogsTest, TheSupportDialogShowsTheFileOrTheFallbackText) {
  nx::paths::ScopedProgramFolder programFolder(folder.Wide(""));
  std::vector<std::u16string> shown;
  nx::ui::ScriptedDialogs script{[&](CWnd& dialog) {
                                   shown.push_back(Text(dialog, kTechSupportText));
                                   EXPECT_EQ(dialog.GetDlgItem(kTechSupportIcon), nullptr);
                                   EXPECT_FALSE(static_cast<CTechSupportDlg&>(dialog).GetIconRect().IsRectEmpty());
                                 },
                                 [&](CWnd& dialog) { shown.push_back(Text(dialog, kTechSupportText)); },
                                 [&](CWnd& dialog) { shown.push_back(Text(dialog, kTechSupportText)); }};
  CTechSupportDlg().DoModal();
  folder.WriteAll("technicalsupport.rtf", "{\\rtf1 Call us.}");
  CTechSupportDlg().DoModal();
  // The file the build lays into the program folder says where the server's records are.
  std::filesystem::copy_file(NX_SUPPORT_FILE, folder.Os("technicalsupport.rtf"),
                             std::filesystem::copy_options::overwrite_existing);
  CTechSupportDlg().DoModal();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[0].starts_with(u"No technical support file")) << std::string(shown[0].begin(), shown[0].end());
  EXPECT_EQ(shown[1], u"Call us.");
  EXPECT_TRUE(shown[2].starts_with(u"Technical support\r\n")) << std::string(shown[2].begin(), shown[2].end());
  for (const std::u16string_view part : {u"nexhost.log.txt", u"Help > Drivers", u"driverinfo.txt"})
    EXPECT_NE(shown[2].find(part), std::u16string::npos) << std::string(part.begin(), part.end());
}

TEST_F(SmallDialogsTest, TheVersionListsKeepTheirColumnWidths) {
  std::vector<int> widths;
  nx::ui::ScriptedDialogs script{[&](CWnd& dialog) {
    for (const int id : {kVersionDrivers, kVersionPlugins}) {
      auto* list = dialog.GetDlgItemAs<CListCtrl>(id);
      EXPECT_EQ(list->GetItemCount(), 0);
      widths.push_back(list->GetColumnWidth(0));
      widths.push_back(list->GetColumnWidth(1));
      list->SetColumnWidth(0, 123);
    }
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  CVersionDlg(nullptr, nullptr).DoModal();
  ASSERT_EQ(widths.size(), 4u);
  EXPECT_EQ(widths[0], 2 * widths[1]);  // two fifths and one fifth of the list
  EXPECT_GT(widths[1], 0);
  EXPECT_EQ(nx::ui::GetAppProfileInt(CVersionDlg::kSection, u"0", 0), 123);
  EXPECT_EQ(nx::ui::GetAppProfileInt(CVersionDlg::kSection, u"4", 0), widths[3]);
}

TEST_F(SmallDialogsTest, DriversAreListedWithTheirFamilyAndFileVersion) {
  std::filesystem::create_directories(folder.Os("drivers"));
  for (const char* file : {"alpha_u.dll", "keep_u.dll"}) {
    std::filesystem::copy_file(std::filesystem::path(NX_HOST_FIXTURE_DIR) / file, folder.Os("drivers") / file);
  }
  CDriverTable drivers;
  ASSERT_TRUE(drivers.EnumerateDrivers(folder.Wide("drivers/").c_str()));
  std::vector<std::u16string> names;
  std::vector<std::u16string> versions;
  nx::ui::ScriptedDialogs script{[&](CWnd& dialog) {
    auto* list = dialog.GetDlgItemAs<CListCtrl>(kVersionDrivers);
    for (int row = 0; row < list->GetItemCount(); ++row) {
      names.emplace_back(std::u16string_view(list->GetItemText(row, 0)));
      versions.emplace_back(std::u16string_view(list->GetItemText(row, 1)));
    }
  }};
  CVersionDlg(&drivers, nullptr).DoModal();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(std::find(names.begin(), names.end(), u"Fixture Family: Alpha Driver"), names.end());
  for (const std::u16string& version : versions) EXPECT_EQ(version, u"V0.0.0.0 - U");  // the fixtures state none
}

}  // namespace
}  // namespace nx::configui
