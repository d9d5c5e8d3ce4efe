// The channel and device pages of the module, driven headless by control ID as the server's
// sheets and wizards ask for them, over SQLite data sources of the test's own: the tables
// listed, the choice stored with its tag generation asked for, the timing values checked,
// and a device in use keeping its table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/odbc/connection.h"
#include "drivers/dbsim/advsim/pages/device_page_ids.h"
#include "drivers/dbsim/advsim/sim_device_prop.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/temp_folder.h"

// The SQLite driver leaves allocations of the ini library it loads behind.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
// LeakSanitizer matches a suppression against the module names in an allocation's stack, so the
// stack must unwind through the driver library; the slow unwinder chosen above does that even
// where the library keeps no frame pointers.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3odbc.so\n"; }

namespace nx::advsim::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// "simlite" holds the tables Customers and Orders, "emptylite" none.
class DataSources : public ::testing::Environment {
 public:
  // The ini goes in before the connection opens, because the name simlite is resolved through it.
  // The two tables are created in simlite alone, and emptylite's database gets nothing here.
  void SetUp() override {
    nx::test::UseOdbcIni(folder,
                         "[simlite]\nDriver=SQLite3\nDatabase=" + folder.Os("sim.sqlite").string() +
                             "\n[emptylite]\nDriver=SQLite3\nDatabase=" + folder.Os("empty.sqlite").string() + "\n",
                         "");
    nx::odbc::Connection connection;
    ASSERT_TRUE(connection.Open({u"simlite", u"", u"", 5}));
    ASSERT_TRUE(connection.Execute(u"CREATE TABLE Customers (Id INTEGER)"));
    ASSERT_TRUE(connection.Execute(u"CREATE TABLE Orders (Id INTEGER)"));
  }
  TempFolder folder;
};
// GoogleTest owns the environment and runs its SetUp once before the first test, so the tests
// share one pair of databases and must not alter the tables. The constant exists to make the
// registration happen during static initialization.
const auto* const kDataSources = ::testing::AddGlobalTestEnvironment(new DataSources);

class DevicePagesTest : public DevicePagesFixture {
 protected:
  DevicePagesTest() : DevicePagesFixture(u"" ADVSIM_PATH) {}
  // The device is opened before the data source is set, because ChannelProp() goes through
  // channel_. A test that needs another source, or none, overrides simlite in its own body before
  // it makes pages.
  void SetUp() override {
    OpenDevice(u"Generic");
    ChannelProp().SetDataSource(u"simlite");
  }
  nx::odbc_common::COdbcChannelProp& ChannelProp() {
    return *static_cast<nx::odbc_common::COdbcChannelProp*>(channel_->CustomProp());
  }
  CSimDeviceProp& Prop() { return *static_cast<CSimDeviceProp*>(device_->CustomProp()); }

  // Asks the driver for the channel's pages in their sheet or wizard form. The callback tells
  // DriverPages whether the driver put a page in the entry. The result belongs to pages_, which
  // the next call replaces, so pointers from an earlier call must not be used after it.
  std::vector<CPropertyPage*> MakeChannelPages(bool wizard) {
    pages_ = std::make_unique<DriverPages>(PageRequest{channel_, nullptr, channel_->CustomProp(), wizard},
                                           [this](CDriverPageEntry* entry) {
                                             host_->Entry().AssignChannelPropSheet(entry);
                                             return entry->page != nullptr;
                                           });
    return pages_->Pages();
  }
  // Runs the device's property sheet with the page of that index shown.
  INT_PTR RunSheet(std::size_t index, const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    // Index 0 is the table page and 1 the timing page. The count is asserted first, so that a lost
    // or added page fails here and not as a wrong page in the script.
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 2u);
      script(sheet, Show(sheet, pages.at(index)));
    });
  }
  // Runs the new-device wizard (the server's page, then the driver's) with the table page
  // shown; `script` acts on it and the wizard is cancelled after.
  void RunWizardAtTablePage(
      const std::function<void(CPropertySheet& wizard, CPropertyPage& tablePage, CPropertyPage& before)>& script) {
    const std::vector<CPropertyPage*> pages = MakeDevicePages(true);
    CPropertyPage before(kServerPageBefore);
    CPropertySheet wizard(u"New Device");
    wizard.SetWizardMode();
    wizard.AddPage(&before);
    for (CPropertyPage* page : pages) wizard.AddPage(page);
    // The script is registered before DoModal(), which blocks until the wizard closes; the cancel
    // at the script's end is what lets it return.
    ScriptedDialogs dialogs{[&](CWnd&) {
      ASSERT_TRUE(wizard.SetActivePage(pages.at(0)));
      script(wizard, *pages.at(0), before);
      ASSERT_TRUE(user::Click(wizard, IDCANCEL));
    }};
    wizard.DoModal();
  }
  static std::vector<std::u16string> Items(CPropertyPage& page, UINT id) {
    std::vector<std::u16string> items;
    auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id));
    // A page without that combo box gives an empty vector, the same as an empty list. Items keep
    // the order of the list, so comparisons check the order too.
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
      CString text;
      list->GetLBText(i, text);
      items.emplace_back(text, text.GetLength());
    }
    return items;
  }
};

TEST_F(DevicePagesTest, SheetsAndWizardsHaveTheirPages) {
  const std::vector<CPropertyPage*> sheet = MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kTableSheet, kTimingSheet}));
  // The title is asserted non-null because building a string from a null pointer is undefined. The
  // check also has to come before the next MakeDevicePages() call, which makes a new set of pages.
  ASSERT_NE(sheet.at(0)->m_psp.pszTitle, nullptr);
  EXPECT_EQ(std::u16string(sheet.at(0)->m_psp.pszTitle), u"Table Selection");
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kTableWizard, kTimingWizard}));
  MakeChannelPages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kChannelPages.channelSheet});
  MakeChannelPages(true);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kChannelPages.sourceWizard, kChannelPages.timeoutWizard}));
}

TEST_F(DevicePagesTest, TheChannelWizardGoesOnWithoutADataSource) {
  ChannelProp().SetDataSource(u"");
  const std::vector<CPropertyPage*> pages = MakeChannelPages(true);
  ScriptedMessageBoxes boxes;
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    CPropertyPage& page = Show(sheet, pages.at(0));
    // Index -1 clears the combo box's selection, so the page has neither a stored nor a chosen
    // source when Next is asked for.
    page.GetDlgItemAs<CComboBox>(static_cast<int>(nx::odbc_common::pages::kSourceList))->SetCurSel(-1);
    // A wizard page answers Next with 0 for the following page, -1 to stay, or the template ID of
    // the page to show. The timeout page's ID therefore means that the wizard moves on.
    EXPECT_EQ(page.OnWizardNext(), static_cast<LRESULT>(kChannelPages.timeoutWizard));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DevicePagesTest, TheWizardStoresTheTableAndTimingAndAsksForTags) {
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    if (page.GetTemplateId() == kTableWizard) {
      // The list comes from simlite, and with no table stored its first entry is preselected.
      // Choosing index 1 moves the choice from Customers to Orders, so the value checked at the
      // end can't be the preselection.
      EXPECT_EQ(Items(page, kTableList), (std::vector<std::u16string>{u"Customers", u"Orders"}));
      EXPECT_EQ(ControlText(page, kTableList), u"Customers");
      ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kTableList), 1));
    } else {
      // These are the defaults of a new device: 250 ms and move to first on. One click therefore
      // turns the box off, which the checks after the walk expect.
      EXPECT_EQ(ControlText(page, kIntervalEdit), u"250");
      EXPECT_TRUE(ControlChecked(page, kMoveToFirstCheck));
      ASSERT_TRUE(user::ReplaceText(page, kIntervalEdit, u"1500"));
      ASSERT_TRUE(user::Click(page, kMoveToFirstCheck));
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kTableWizard, kTimingWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kTimingWizard, kTableWizard}));
  EXPECT_EQ(Prop().GetTableName(), CString(u"Orders"));
  EXPECT_EQ(Prop().GetInterval(), 1500u);
  EXPECT_FALSE(Prop().GetMoveToFirst());
  // The device's own flag and the channel's count are separate state and must agree: one device
  // waiting for tags makes a count of 1.
  EXPECT_TRUE(Prop().IsGenerationPending());
  EXPECT_EQ(ChannelProp().GetPendingGenerations(), 1);
}

TEST_F(DevicePagesTest, GoingBackFromTheTablePageAsksForNoTags) {
  RunWizardAtTablePage([](CPropertySheet& wizard, CPropertyPage&, CPropertyPage& before) {
    wizard.PressButton(PSBTN_BACK);
    EXPECT_EQ(wizard.GetActivePage(), &before);
  });
  // Customers was preselected on the page, yet the name stays empty: showing the page and going
  // back stores nothing.
  EXPECT_TRUE(Prop().GetTableName().IsEmpty());
  EXPECT_FALSE(Prop().IsGenerationPending());
  EXPECT_EQ(ChannelProp().GetPendingGenerations(), 0);
}

TEST_F(DevicePagesTest, ADataSourceWithoutTablesOffersOnlyBack) {
  ChannelProp().SetDataSource(u"emptylite");
  ScriptedMessageBoxes boxes;
  RunWizardAtTablePage([](CPropertySheet& wizard, CPropertyPage& tablePage, CPropertyPage&) {
    EXPECT_TRUE(Items(tablePage, kTableList).empty());
    // Back stays enabled so that the user can return and pick another source, while Next is
    // disabled because there is no table to go on with. The single message box is counted after
    // the wizard has closed.
    EXPECT_TRUE(wizard.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
    EXPECT_FALSE(wizard.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Unable to retrieve table names.  Please check your data source configuration.");
  EXPECT_FALSE(Prop().IsGenerationPending());
}

TEST_F(DevicePagesTest, TheTablePageStoresAnotherTable) {
  // The stored name differs from the listed Orders in case alone, and the page still selects that
  // entry, so the lookup ignores case. Choosing index 0 then makes a real change.
  Prop().SetTableName(u"orders");
  RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kTableList), u"Orders");
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kTableList), 0));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().GetTableName(), CString(u"Customers"));
  EXPECT_TRUE(Prop().IsGenerationPending());
  EXPECT_EQ(ChannelProp().GetPendingGenerations(), 1);
  // An OK without a change asks for nothing more.
  RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage&) { ASSERT_TRUE(user::Click(sheet, IDOK)); });
  EXPECT_EQ(ChannelProp().GetPendingGenerations(), 1);
}

TEST_F(DevicePagesTest, ATableTheDataSourceLostGivesWayToItsFirst) {
  Prop().SetTableName(u"Gone");
  RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kTableList), u"Customers");
    // The replacement is already in the settings while the page is shown, before any OK. The
    // cancel below merely closes the sheet.
    EXPECT_EQ(Prop().GetTableName(), CString(u"Customers"));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(DevicePagesTest, ADeviceInUseKeepsItsTableButTakesNewTiming) {
  Prop().SetTableName(u"Orders");
  ScriptedMessageBoxes boxes;
  RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
    // The order matters: the other table is chosen while the device is idle, and the reference
    // taken next puts it in use before the sheet is confirmed. That reaches the refusal at storing
    // time, which a list disabled from the start would hide.
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kTableList), 0));
    device_->AddRef();  // its tags are served from now on
    CPropertyPage& timing = Show(sheet, sheet.GetPage(1));
    ASSERT_TRUE(user::ReplaceText(timing, kIntervalEdit, u"700"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
  // The refusal covers the table alone: Orders stays and no tags are asked for, while the 700 ms
  // typed on the other page is stored by the same OK.
  EXPECT_EQ(Prop().GetTableName(), CString(u"Orders"));
  EXPECT_FALSE(Prop().IsGenerationPending());
  EXPECT_EQ(Prop().GetInterval(), 700u);
  // This time the device is in use before the sheet opens, so the list is disabled from the start.
  RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kTableList));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  // Balances the AddRef() in the script, so that the device is no longer held when the fixture
  // ends.
  device_->Release();
}

TEST_F(DevicePagesTest, IntervalsOutsideTheRangeAreRefused) {
  ScriptedMessageBoxes boxes;
  RunSheet(1, [&](CPropertySheet& sheet, CPropertyPage& page) {
    // 99 lies below the accepted range. The refused OK leaves the sheet open, so a cancel is still
    // needed to end it, and the default interval stays.
    ASSERT_TRUE(user::ReplaceText(page, kIntervalEdit, u"99"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(Prop().GetInterval(), CSimDeviceProp::kDefaultInterval);
  RunSheet(1, [&](CPropertySheet& sheet, CPropertyPage& page) {
    // The edit field takes eight characters: the ninth digit of 123456789 is dropped, and the
    // remaining 12345678 is in range and stored.
    ASSERT_TRUE(user::ReplaceText(page, kIntervalEdit, u"123456789"));
    EXPECT_EQ(ControlText(page, kIntervalEdit), u"12345678");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().GetInterval(), 12345678u);
}

}  // namespace
}  // namespace nx::advsim::pages
