// The settings pages, driven headless by control ID in the settings dialog, with their
// templates and texts taken from the resource file.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/paths/paths.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "platform/win/computer_name.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/nexres/resource_file.h"
#include "server/runtime/settings/general_settings.h"
#include "server/runtime/settings/general_settings_page.h"
#include "server/runtime/settings/tests/settings_test_support.h"
#include "server/runtime/settings/ua_settings.h"
#include "server/runtime/settings/ua_settings_page.h"
#include "server/runtime/settings/view_settings.h"
#include "server/runtime/settings/view_settings_page.h"

namespace nx::settings::test {
namespace {

using nx::ui::user::ChooseItem;
using nx::ui::user::Click;
using nx::ui::user::ClickListItem;
using nx::ui::user::ReplaceText;

// Gives the tests the dialogs and texts of the resource file, a runtime application built on it
// and scripted message boxes. A test registers its categories first, then drives the dialog from a
// script.
class SettingsPagesTest : public SettingsTest {
 protected:
  SettingsPagesTest() {
    // In force only while the constructor runs, which is when the resources are loaded. Inside
    // this scope the name hides the fixture's own `folder`, where the tests put their files.
    nx::paths::ScopedProgramFolder folder(nx::paths::FromOs(NX_PROGRAM_DIR));
    EXPECT_TRUE(resources.Load());
    application = std::make_unique<ResourceApplication>(resources.GetModule());
    installed.emplace(nx::model::host::RuntimeServices{application.get(), nullptr, nullptr});
    resourceModule.emplace(resources.GetModule());
  }

  // Shows the settings dialog and hands its sheet to the script.
  void ShowSettings(const std::function<void(CPropertySheet&)>& script) {
    // The script has to be in place before the list runs its modal sheet. The cast holds because
    // the list shows its categories in a `CPropertySheet`.
    nx::ui::ScriptedDialogs dialogs{[&](CWnd& sheet) { script(static_cast<CPropertySheet&>(sheet)); }};
    list.ShowSettings(nullptr);
  }

  // The control's pointer is used as it comes, so the ID must belong to the page that is asked.
  static bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  static bool Checked(CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }

  // Members are destroyed in reverse order, so the installed module and services are withdrawn
  // before the application and the resource file they refer to.
  nx::nexres::CResourceFile resources;
  std::unique_ptr<ResourceApplication> application;
  // Optional, because it can be built only once the constructor has loaded the resources and made
  // the application.
  std::optional<nx::model::host::ScopedRuntimeServices> installed;
  std::optional<nx::ui::ScopedResourceModule> resourceModule;
  nx::ui::ScriptedMessageBoxes boxes;
};

// Four categories are registered but three pages expected: the edition without a save prompt
// stands between two others and must simply be skipped.
TEST_F(SettingsPagesTest, TheDialogShowsOnePagePerCategoryWithOneInRegistrationOrder) {
  CGeneralSettings general;
  CViewSettings view;
  CGeneralSettings withoutPage(CGeneralSettings::kEditionWithoutSavePrompt);
  CUaSettings ua(list);
  list.Register(&general);
  list.Register(&view);
  list.Register(&withoutPage);
  ua.Register();
  std::vector<UINT> templates;
  CString caption;
  ShowSettings([&](CPropertySheet& sheet) {
    sheet.GetWindowText(caption);
    for (int index = 0; index < sheet.GetPageCount(); ++index) {
      // Collected while the sheet is up, since the pages are destroyed before `ShowSettings`
      // returns.
      templates.push_back(sheet.GetPage(index)->GetTemplateId());
    }
    sheet.PressButton(PSBTN_CANCEL);
  });
  EXPECT_EQ(std::u16string(caption), u"Settings");
  const std::vector<UINT> expected = {CGeneralSettingsPage::kTemplate, CViewSettingsPage::kTemplate,
                                      CUaSettingsPage::kTemplate};
  EXPECT_EQ(templates, expected);
}

// Takes one page through a whole session: what it shows at first, which controls follow each
// other, a refused OK, and the values an accepted OK stores.
TEST_F(SettingsPagesTest, GeneralPageLoadsEnablesValidatesAndStores) {
  WriteIni("[General]\nExit Options=1\nMRU Count=4\nCSV Delimiter=;\n");
  CGeneralSettings general;
  list.Register(&general);
  std::vector<DWORD> resized;
  // The single 12 expected at the end shows that the listener is called once, with the new count
  // and not with the list's index.
  general.SetMruCountListener([&](DWORD count) { resized.push_back(count); });
  ShowSettings([&](CPropertySheet& sheet) {
    CWnd& page = *sheet.GetActivePage();
    EXPECT_TRUE(Checked(page, CGeneralSettingsPage::kConfirmDeleteBox));
    // The list starts at 1, so an index is the count less one: 4 stands at index 3, and index 11
    // below stores 12.
    EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(CGeneralSettingsPage::kMruCountList))->GetCurSel(), 3);
    EXPECT_TRUE(Enabled(page, CGeneralSettingsPage::kExitOptionsList));
    EXPECT_FALSE(Enabled(page, CGeneralSettingsPage::kExitTimeoutEdit)) << "only the first exit option times out";
    ChooseItem(page, CGeneralSettingsPage::kExitOptionsList, 0);
    EXPECT_TRUE(Enabled(page, CGeneralSettingsPage::kExitTimeoutEdit));
    // The first exit option is still chosen, yet its time-out is disabled too: switching the
    // prompt off overrides the choice.
    Click(page, CGeneralSettingsPage::kPromptSaveBox);
    EXPECT_FALSE(Enabled(page, CGeneralSettingsPage::kExitOptionsList));
    EXPECT_FALSE(Enabled(page, CGeneralSettingsPage::kExitTimeoutEdit));
    Click(page, CGeneralSettingsPage::kPromptSaveBox);
    // One below the minimum, so this OK must leave both the sheet open and the text editable for
    // the correction to 25.
    ReplaceText(page, CGeneralSettingsPage::kExitTimeoutEdit, u"2");
    sheet.PressButton(PSBTN_OK);
    EXPECT_FALSE(boxes.Boxes().empty()) << "a time-out below 3 is refused";
    ReplaceText(page, CGeneralSettingsPage::kExitTimeoutEdit, u"25");
    Click(page, CGeneralSettingsPage::kConfirmDeleteBox);
    ChooseItem(page, CGeneralSettingsPage::kMruCountList, 11);
    ChooseItem(page, CGeneralSettingsPage::kCsvDelimiterCombo, 0);
    sheet.PressButton(PSBTN_OK);
  });
  // The key is not in the ini text, so the flag started at its default, on, and the one click
  // cleared it.
  EXPECT_FALSE(general.confirmDelete);
  EXPECT_EQ(general.exitOption, 0);
  EXPECT_EQ(general.exitTimeoutSeconds, 25u);
  EXPECT_EQ(general.mruCount, 12u);
  EXPECT_EQ(general.csvDelimiter, u',');
  EXPECT_EQ(resized, std::vector<DWORD>{12});
}

TEST_F(SettingsPagesTest, AMissingDefaultProjectIsStoredOnlyWhenTheUserKeepsIt) {
  CGeneralSettings general;
  list.Register(&general);
  const std::u16string missing = folder.Wide("missing.opf");
  // The answers are used in order: No for the first OK, Yes for the second.
  boxes.Answer(IDNO);
  boxes.Answer(IDYES);
  ShowSettings([&](CPropertySheet& sheet) {
    CWnd& page = *sheet.GetActivePage();
    ReplaceText(page, CGeneralSettingsPage::kDefaultProjectEdit, missing);
    sheet.PressButton(PSBTN_OK);
    // Read while the sheet is still up, to show that the refused OK stored nothing.
    EXPECT_TRUE(general.defaultProject.IsEmpty()) << "No keeps the page open";
    sheet.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(std::u16string(general.defaultProject), missing);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_NE(boxes.Boxes()[0].text.find(missing), std::u16string::npos);
  // The mask picks out just these two flags, so an icon flag would not matter. The second button
  // of a Yes/No box is No, which makes No the default.
  EXPECT_EQ(boxes.Boxes()[0].style & (MB_YESNO | MB_DEFBUTTON2), MB_YESNO | MB_DEFBUTTON2);
}

TEST_F(SettingsPagesTest, BrowseFillsInAnExistingProject) {
  CGeneralSettings general;
  list.Register(&general);
  // The file has to exist, or OK would ask about a missing project; its content plays no part
  // here.
  folder.WriteAll("plant.opf", "");
  const std::u16string chosen = folder.Wide("plant.opf");
  nx::ui::ScriptedFileDialogs files{chosen};
  ShowSettings([&](CPropertySheet& sheet) {
    Click(*sheet.GetActivePage(), CGeneralSettingsPage::kBrowseButton);
    sheet.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(std::u16string(general.defaultProject), chosen);
  EXPECT_TRUE(boxes.Boxes().empty()) << "an existing project needs no question";
  ASSERT_EQ(files.Requests().size(), 1u);
  const nx::ui::FileDialogRequest request = files.Requests()[0];
  EXPECT_TRUE(request.open);
  EXPECT_EQ(request.title, u"Default Project");
  EXPECT_EQ(request.defaultExtension, u"opf");
  EXPECT_NE(request.flags & OFN_FILEMUSTEXIST, 0u);
}

// Takes the place of the dialog services: it keeps the topics asked for, in order, and ignores the
// undo calls.
class RecordingHelp final : public nx::model::DialogServices {
 public:
  void BeginUndoEdit() override {}
  void RecordUndoObject(CTableObj*) override {}
  void CommitUndo() override {}
  void WinHelp(DWORD data, UINT) override { topics.push_back(data); }
  std::vector<DWORD> topics;
};

TEST_F(SettingsPagesTest, HelpOpensTheActivePagesTopic) {
  RecordingHelp help;
  // The help handler looks up the dialog services when Help is pressed, so the recorder must stay
  // installed while the sheet runs.
  nx::model::ScopedDialogServices installedHelp(&help);
  CGeneralSettings general;
  CViewSettings view;
  CUaSettings ua(list);
  for (CSettingsCategory* category : std::initializer_list<CSettingsCategory*>{&general, &view, &ua}) {
    list.Register(category);
  }
  ShowSettings([&](CPropertySheet& sheet) {
    for (int page = 0; page < sheet.GetPageCount(); ++page) {
      sheet.SetActivePage(page);
      sheet.PressButton(PSBTN_HELP);
    }
    sheet.PressButton(PSBTN_CANCEL);
  });
  // One topic per page in page order, which shows that Help reaches the active page and not just
  // the first.
  EXPECT_EQ(help.topics, (std::vector<DWORD>{3008, 3029, 3041}));
}

// Only one of the two switches is clicked, so a page that mixed them up would fail.
TEST_F(SettingsPagesTest, ViewPageCopiesBothSwitchesBack) {
  CViewSettings view;
  list.Register(&view);
  ShowSettings([&](CPropertySheet& sheet) {
    CWnd& page = *sheet.GetActivePage();
    EXPECT_FALSE(Checked(page, CViewSettingsPage::kHideOnMinimizeBox));
    Click(page, CViewSettingsPage::kHideOnMinimizeBox);
    sheet.PressButton(PSBTN_OK);
  });
  EXPECT_TRUE(view.hideOnMinimize);
  EXPECT_FALSE(view.hideOnClientStart);
}

// The "OPC UA" category, registered (so loaded), and its page alone in a sheet.
struct UaSheet {
  explicit UaSheet(CSettingsCategoryList& list) : ua(list), sheet(u"Settings") {
    // The page is created after the category is loaded, so it starts from the stored endpoints.
    ua.Register();
    page.reset(ua.CreatePropertyPage());
    sheet.AddPage(page.get());
  }
  // The order of the members matters: the sheet goes first, then the page, and last the category
  // the page is bound to.
  CUaSettings ua;
  std::unique_ptr<CPropertyPage> page;  // outlives the sheet's window
  CPropertySheet sheet;
};

TEST_F(SettingsPagesTest, UaPageEditsACopyOfTheEndpointsAndHandsItBackOnApply) {
  nx::win::ScopedComputerName computer{u"PLANT"};
  UaSheet uaSheet(list);
  CUaSettings& ua = uaSheet.ua;
  std::unique_ptr<CPropertyPage>& page = uaSheet.page;
  CPropertySheet& sheet = uaSheet.sheet;
  // The sheet comes up first; the dialogs its page opens follow in order.
  nx::ui::ScriptedDialogs dialogs;
  // Each dialog opened by a click takes the next script, so the scripts below must stay in the
  // order of the clicks: add, add again, add a security pair, and an add that ends in Cancel.
  dialogs.Then([&](CWnd&) {
    CWnd& p = *page;
    EXPECT_EQ(static_cast<CListCtrl*>(p.GetDlgItem(CUaSettingsPage::kEndpointList))->GetItemCount(), 1);
    // No endpoint is chosen yet, so there is nothing to edit.
    EXPECT_FALSE(Enabled(p, CUaSettingsPage::kEditEndpoint));
    Click(p, CUaSettingsPage::kAddEndpoint);
    Click(p, CUaSettingsPage::kAddEndpoint);
    EXPECT_TRUE(Enabled(p, CUaSettingsPage::kEditEndpoint)) << "the new endpoint is current";
    Click(p, CUaSettingsPage::kAddSecurity);
    // A new endpoint starts with the pair None/None; the scripted dialog adds the second.
    EXPECT_EQ(static_cast<CListCtrl*>(p.GetDlgItem(CUaSettingsPage::kSecurityList))->GetItemCount(), 2);
    Click(p, CUaSettingsPage::kAddEndpoint);
    EXPECT_EQ(ua.GetEndpointCount(), 1) << "the category sees nothing before Apply";
    sheet.PressButton(PSBTN_OK);
  });
  // Add an endpoint (accepting the default URL), then the same one again.
  for (int time = 0; time < 2; ++time) {
    // The first OK adds the endpoint. The second meets the same URL and only brings up the message
    // checked as `texts[0]`.
    dialogs.Then([](CWnd& dialog) { Click(dialog, IDOK); });
  }
  // Add a security pair to the new endpoint.
  dialogs.Then([](CWnd& dialog) {
    EXPECT_FALSE(Enabled(dialog, CUaSecurityDialog::kModeCombo)) << "policy None has no mode";
    // Index 2 is Basic256 here, and index 2 of the modes is SignAndEncrypt, as the expected list
    // shows.
    ChooseItem(dialog, CUaSecurityDialog::kPolicyCombo, 2);
    EXPECT_TRUE(Enabled(dialog, CUaSecurityDialog::kModeCombo));
    ChooseItem(dialog, CUaSecurityDialog::kModeCombo, 2);
    Click(dialog, IDOK);
  });
  // An empty URL is refused and the dialog stays.
  dialogs.Then([](CWnd& dialog) {
    ReplaceText(dialog, CUaEndpointDialog::kUrlEdit, u"");
    Click(dialog, IDOK);
    // The refused OK leaves the dialog open, so Cancel is needed to get back to the page.
    Click(dialog, IDCANCEL);
  });
  sheet.DoModal();
  CUaEndpointMap endpoints;
  ua.CopyEndpoints(endpoints);
  // The endpoint present from the start and the one added; the duplicate and the empty URL left
  // nothing behind.
  ASSERT_EQ(endpoints.size(), 2u);
  const CUaSecurityList expected = {{u"None", u"None"}, {u"Basic256", u"SignAndEncrypt"}};
  EXPECT_EQ(endpoints.at(CUaSettingsPage::kNewEndpointUrl), expected);
  std::vector<std::u16string> texts;
  for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
  // One message each for the duplicate URL, the empty URL and the notice that the changes apply at
  // the next start.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find(u"already in the list"), std::u16string::npos);
  EXPECT_NE(texts[1].find(u"URL"), std::u16string::npos);
  EXPECT_NE(texts[2].find(u"next time"), std::u16string::npos);
}

// Endpoint a is first renamed to the URL of b, which is refused, and then to a free one, c. The
// two start with different security pairs, so the result shows whose pairs ended up where.
TEST_F(SettingsPagesTest, EditingAnEndpointOntoAnotherUrlKeepsBoth) {
  WriteIni(
      "[OPC UA]\nEndPoint0_URL=opc.tcp://a:1\nEndPoint0_SecurityPolicy0=None\nEndPoint0_SecurityMode0=None\n"
      "EndPoint1_URL=opc.tcp://b:2\nEndPoint1_SecurityPolicy0=Basic256\nEndPoint1_SecurityMode0=Sign\n");
  UaSheet uaSheet(list);
  CUaSettings& ua = uaSheet.ua;
  std::unique_ptr<CPropertyPage>& page = uaSheet.page;
  CPropertySheet& sheet = uaSheet.sheet;
  nx::ui::ScriptedDialogs dialogs;
  dialogs.Then([&](CWnd&) {
    ClickListItem(*page, CUaSettingsPage::kEndpointList, 0);
    Click(*page, CUaSettingsPage::kEditEndpoint);
    // The refused edit leaves a as the current endpoint, so this second edit opens on it without
    // another selection.
    Click(*page, CUaSettingsPage::kEditEndpoint);
    sheet.PressButton(PSBTN_OK);
  });
  dialogs.Then([](CWnd& dialog) {
    ReplaceText(dialog, CUaEndpointDialog::kUrlEdit, u"opc.tcp://b:2");
    Click(dialog, IDOK);
  });
  dialogs.Then([](CWnd& dialog) {
    ReplaceText(dialog, CUaEndpointDialog::kUrlEdit, u"opc.tcp://c:3");
    Click(dialog, IDOK);
  });
  sheet.DoModal();
  CUaEndpointMap endpoints;
  ua.CopyEndpoints(endpoints);
  ASSERT_EQ(endpoints.size(), 2u);
  // Had the first edit gone through, this URL would hold None/None, the pair of a.
  EXPECT_EQ(endpoints.at(u"opc.tcp://b:2"), (CUaSecurityList{{u"Basic256", u"Sign"}})) << "not overwritten";
  EXPECT_EQ(endpoints.at(u"opc.tcp://c:3"), (CUaSecurityList{{u"None", u"None"}})) << "moved with its pairs";
  ASSERT_GE(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find(u"already in the list"), std::u16string::npos);
}

// An endpoint without any security pair is not kept, so removing its only pair takes the endpoint
// off the page as well.
TEST_F(SettingsPagesTest, RemovingTheLastPairRemovesTheEndpoint) {
  WriteIni("[OPC UA]\nEndPoint0_URL=opc.tcp://a:1\nEndPoint0_SecurityPolicy0=None\nEndPoint0_SecurityMode0=None\n");
  UaSheet uaSheet(list);
  CUaSettings& ua = uaSheet.ua;
  std::unique_ptr<CPropertyPage>& page = uaSheet.page;
  CPropertySheet& sheet = uaSheet.sheet;
  nx::ui::ScriptedDialogs dialogs{[&](CWnd&) {
    CWnd& p = *page;
    ClickListItem(p, CUaSettingsPage::kEndpointList, 0);
    // The security list shows the pairs of the chosen endpoint, so the endpoint has to be clicked
    // first.
    ClickListItem(p, CUaSettingsPage::kSecurityList, 0);
    Click(p, CUaSettingsPage::kRemoveSecurity);
    EXPECT_EQ(static_cast<CListCtrl*>(p.GetDlgItem(CUaSettingsPage::kEndpointList))->GetItemCount(), 0);
    EXPECT_EQ(static_cast<const CUaSettingsPage&>(*page).GetWorkingCopy().size(), 0u);
    sheet.PressButton(PSBTN_CANCEL);
  }};
  sheet.DoModal();
  // The removal touched only the page's working copy; the category still has the endpoint it
  // loaded.
  EXPECT_EQ(ua.GetEndpointCount(), 1) << "cancelled: nothing handed back";
}

}  // namespace
}  // namespace nx::settings::test
