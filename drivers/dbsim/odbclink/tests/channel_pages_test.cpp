// The channel pages of the module, driven headless by control ID as the server's channel
// sheet and new-channel wizard ask for them, over data sources of the test's own (the
// pages only list them).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/pages/channel_page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/temp_folder.h"

namespace nx::odbc_common::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// The driver manager reads its ini files once per process: one set for every test.
class DataSources : public ::testing::Environment {
 public:
  // GoogleTest runs this before the first test, so the ini files are in place before a page asks
  // the driver manager for its list.
  void SetUp() override {
    nx::test::UseOdbcIni(folder,
                         "[nexlite]\nDriver=SQLite3\nDatabase=" + folder.Os("nex.sqlite").string() +
                             "\n[nexpg]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=1\n",
                         "");
  }
  // Lives as long as the environment, because the ini files and the database path point into it.
  TempFolder folder;
};
// Registered during static initialisation, ahead of the test run; GoogleTest owns the object from
// then on.
const auto* const kDataSources = ::testing::AddGlobalTestEnvironment(new DataSources);

class ChannelPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The empty u"" literal joins the narrow path macro and makes the whole a UTF-16 literal.
    host_ = std::make_unique<DriverHost>(u"" ODBCLINK_PATH);
    // A failed start ends SetUp here, and GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    Prop().SetDataSource(u"nexlite");
    Prop().SetUserName(u"operator");
  }
  // The pages go first: they were made through the host's entry object, and their callback reaches
  // back into host_.
  void TearDown() override {
    pages_.reset();
    host_.reset();
  }
  // The cast is unchecked and relies on the module's channels carrying this property class.
  COdbcChannelProp& Prop() { return *static_cast<COdbcChannelProp*>(channel_->CustomProp()); }
  // Asks the module for its pages as the server would, with the server's neighbouring templates
  // filled in. The callback's result tells whether the entry received a page. Each call replaces
  // the set in pages_, so a test should use only the pointers of its latest call.
  std::vector<CPropertyPage*> MakePages(bool wizard) {
    PageRequest request{channel_, nullptr, channel_->CustomProp(), wizard};
    request.previousTemplate = kServerPageBefore;
    request.nextTemplate = kServerPageAfter;
    pages_ = std::make_unique<DriverPages>(request, [this](CDriverPageEntry* entry) {
      host_->Entry().AssignChannelPropSheet(entry);
      return entry->page != nullptr;
    });
    return pages_->Pages();
  }
  // Opens the property sheet, not the wizard, and hands the script its one page already shown.
  // With no page at all, at(0) throws instead of reading past the end.
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    const std::vector<CPropertyPage*> pages = MakePages(false);
    EXPECT_EQ(pages.size(), 1u);
    return RunPropertySheet(pages, [&](CPropertySheet& sheet) { script(sheet, Show(sheet, pages.at(0))); });
  }

  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  // Declared after host_, so that member destruction also releases it first.
  std::unique_ptr<DriverPages> pages_;
};

TEST_F(ChannelPagesTest, TheSheetHasOnePageAndTheWizardTwo) {
  MakePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kChannelSheet});
  MakePages(true);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kSourceWizard, kTimeoutWizard}));
}

TEST_F(ChannelPagesTest, ThePropertyPageShowsAndStoresTheLogin) {
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kSourceList), u"nexlite");
    EXPECT_EQ(ControlText(page, kUserEdit), u"operator");
    // SetUp leaves the timeout alone, so this is the default.
    EXPECT_EQ(ControlText(page, kTimeoutEdit), u"5");
    ASSERT_TRUE(user::ReplaceText(page, kUserEdit, u"admin"));
    ASSERT_TRUE(user::ReplaceText(page, kPasswordEdit, u"pw"));
    ASSERT_TRUE(user::ReplaceText(page, kTimeoutEdit, u"60"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().GetUserName(), CString(u"admin"));
  EXPECT_EQ(Prop().GetPassword(), CString(u"pw"));
  EXPECT_EQ(Prop().GetLoginTimeout(), 60u);
}

TEST_F(ChannelPagesTest, TimeoutsOutsideTheRangeAreRefused) {
  ScriptedMessageBoxes boxes;
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, kTimeoutEdit, u"0"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    // The refused OK leaves the sheet open, so the script has to end it with Cancel.
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(Prop().GetLoginTimeout(), COdbcChannelProp::kDefaultLoginTimeout);
  // The edit takes five digits at most.
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    // The sixth digit is dropped, which turns 100000 into 10000, a value the range check accepts.
    ASSERT_TRUE(user::ReplaceText(page, kTimeoutEdit, u"100000"));
    EXPECT_EQ(ControlText(page, kTimeoutEdit), u"10000");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().GetLoginTimeout(), 10000u);
}

TEST_F(ChannelPagesTest, AGoneDataSourceGivesWayToTheFirstListed) {
  Prop().SetDataSource(u"removed");
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(kSourceList));
    ASSERT_NE(list, nullptr);
    // A lower bound, since the driver manager may list more sources than the two of this test.
    EXPECT_GE(list->GetCount(), 2);
    CString first;
    list->GetLBText(0, first);
    EXPECT_EQ(ControlText(page, kSourceList), std::u16string(first, first.GetLength()));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(ChannelPagesTest, APageOfAChannelInUseChangesNothing) {
  // The extra reference marks the channel as in use before the pages are made; it is given back at
  // the end of the test, while the host still exists.
  channel_->AddRef();
  const std::vector<CPropertyPage*> pages = MakePages(false);
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    ExpectAllControlsDisabled(sheet, pages);
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().GetUserName(), CString(u"operator"));
  channel_->Release();
}

TEST_F(ChannelPagesTest, TheWizardNeedsADataSource) {
  Prop().SetDataSource(u"");
  const std::vector<CPropertyPage*> pages = MakePages(true);
  ScriptedMessageBoxes boxes;
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    CPropertyPage& page = Show(sheet, pages.at(0));
    auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(kSourceList));
    ASSERT_NE(list, nullptr);
    // Clears whatever the page selected by itself, so that Next finds no choice.
    list->SetCurSel(-1);
    // A result of -1 keeps the wizard on the page.
    EXPECT_EQ(page.OnWizardNext(), -1);
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"At least one Data Source must be configured and selected.");
}

TEST_F(ChannelPagesTest, TheWizardWalksBetweenTheServersPages) {
  const std::vector<CPropertyPage*> pages = MakePages(true);
  // Both outer pages are declared before the wizard that points to them, so they outlive it.
  CPropertyPage before(kServerPageBefore);
  CPropertyPage after(kServerPageAfter);
  CPropertySheet wizard(u"New Channel");
  wizard.SetWizardMode();
  wizard.AddPage(&before);
  for (CPropertyPage* page : pages) wizard.AddPage(page);
  wizard.AddPage(&after);
  WizardWalk walk;
  // The script has to be in place before DoModal, which runs it once the wizard is up.
  ScriptedDialogs dialogs{[&](CWnd&) {
    walk = WalkWizard(wizard, &before, &after, [](CPropertyPage& page) {
      if (page.GetTemplateId() == kTimeoutWizard) {
        ASSERT_TRUE(user::ReplaceText(page, kTimeoutEdit, u"42"));
      }
    });
    ASSERT_TRUE(user::Click(wizard, IDCANCEL));
  }};
  wizard.DoModal();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kSourceWizard, kTimeoutWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kTimeoutWizard, kSourceWizard}));
  // The value survives the Cancel, because the page stores it while the wizard is being walked.
  EXPECT_EQ(Prop().GetLoginTimeout(), 42u);
}

}  // namespace
}  // namespace nx::odbc_common::pages
