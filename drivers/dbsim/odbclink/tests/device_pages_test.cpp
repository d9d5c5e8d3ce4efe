// The device pages of the module, driven headless by control ID as the server's device
// sheet and new-device wizard ask for them, browsing a SQLite database and a private
// PostgreSQL (for stored procedures) through the driver manager.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/odbc/connection.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/dbsim/odbclink/pages/device_page_ids.h"
#include "drivers/dbsim/odbclink/tests/data_sources_environment.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/test_host/test_registry.h"
#include "platform/registry/registry.h"
#include "platform/resources/host_registry_key.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

// The SQLite driver leaves allocations of the ini library it loads behind.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
// LeakSanitizer drops a leak when its allocation stack passes through a module matching this
// pattern. The slower unwinding chosen above gives stacks complete enough for the match.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3odbc.so\n"; }

namespace nx::odbclink::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Names the driver's registry key, for writing settings before a test and reading them back after
// it.
constexpr const WCHAR* kDriverName = u"ODBC Client Driver";

// Opens a connection of its own for each statement. A failed ASSERT leaves only this helper, so
// the caller goes on with its next statement while the failure stays recorded.
void Run(const std::u16string& dataSource, const std::u16string& sql) {
  nx::odbc::Connection connection;
  ASSERT_TRUE(connection.Open({dataSource, u"postgres", u"", 5}));
  ASSERT_TRUE(connection.Execute(sql)) << std::string(sql.begin(), sql.end());
}

// SQLite with three tables and the private PostgreSQL with two functions, for every test.
class DataSources : public nx::odbclink::test::DataSourcesEnvironment {
 protected:
  // Called by the base class after the ini files are written, as Run needs the data source names.
  // Tests depend on these contents: orders is entry 0 of the table list and has five rows, parts
  // is entry 1 with three.
  void Fill() override {
    Run(u"nexlite", u"CREATE TABLE orders (id INTEGER, Amount REAL, Placed TEXT, Done INTEGER)");
    for (int i = 1; i <= 5; ++i) Run(u"nexlite", u"INSERT INTO orders VALUES (1, 2.5, 'x', 0)");
    Run(u"nexlite", u"CREATE TABLE parts (Part TEXT, Stock INTEGER)");
    for (int i = 1; i <= 3; ++i) Run(u"nexlite", u"INSERT INTO parts VALUES ('p', 1)");
    Run(u"nexlite", u"CREATE TABLE zeros (Zero INTEGER)");
    // One function takes an input and has an output, the other only returns a value; the procedure
    // tests work with gettotals.
    server->Query(
        "CREATE FUNCTION gettotals(year integer, OUT total double precision) AS $$ SELECT year * 1.5::float8 $$ "
        "LANGUAGE sql; CREATE FUNCTION answer() RETURNS integer AS $$ SELECT 42 $$ LANGUAGE sql;");
  }
};
const auto* const kDataSources = ::testing::AddGlobalTestEnvironment(new DataSources);

// A missing control gives an empty result just like an empty list, so a test that expects no
// entries should also check which page is shown.
std::vector<std::u16string> ListEntries(CWnd& page, UINT id) {
  std::vector<std::u16string> entries;
  auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id));
  for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
    CString text;
    list->GetLBText(i, text);
    entries.emplace_back(text, static_cast<size_t>(text.GetLength()));
  }
  return entries;
}

// The columns of a list with check boxes, each with its check.
std::vector<std::pair<std::u16string, bool>> Columns(CWnd& page) {
  std::vector<std::pair<std::u16string, bool>> columns;
  auto* list = page.GetDlgItemAs<CListCtrl>(static_cast<int>(kColumnList));
  for (int i = 0; list != nullptr && i < list->GetItemCount(); ++i) {
    const CString text = list->GetItemText(i, 0);
    columns.emplace_back(std::u16string(text, static_cast<size_t>(text.GetLength())), list->GetCheck(i) != FALSE);
  }
  return columns;
}

// Keeps the order in which the boxes came up, so tests can compare text and count in one step.
std::vector<std::u16string> BoxTexts(const ScriptedMessageBoxes& boxes) {
  std::vector<std::u16string> texts;
  for (const MessageBoxRequest& box : boxes.Boxes()) texts.push_back(box.text);
  return texts;
}

// A control that does not exist counts as not visible.
bool Visible(CWnd& page, UINT id) {
  CWnd* control = page.GetDlgItem(static_cast<int>(id));
  return control != nullptr && control->IsWindowVisible() != FALSE;
}

class DevicePagesTest : public DevicePagesFixture {
 protected:
  DevicePagesTest() : DevicePagesFixture(u"" ODBCLINK_PATH) {}

  // A new host whose device uses the method on the data source.
  void UseDevice(int method, const WCHAR* dataSource = u"nexlite") {
    // Everything starts afresh here, so a test may call this in a loop and find default settings
    // each time. Pointers and references taken from the former device or channel must not be used
    // afterwards.
    OpenDevice(u"Generic");
    auto* channel = static_cast<nx::odbc_common::COdbcChannelProp*>(channel_->CustomProp());
    channel->SetDataSource(dataSource);
    channel->SetUserName(u"postgres");
    Prop().SetAccessMethod(method);
  }
  // Looks the device up on each call, so it follows the device that UseDevice opened last.
  nx::odbc_common::COdbcDeviceProp& Prop() {
    return *static_cast<nx::odbc_common::COdbcDeviceProp*>(device_->CustomProp());
  }
  // The channel's count of requests, which the tests compare with the device's own pending flag.
  int PendingAtChannel() {
    return static_cast<nx::odbc_common::COdbcChannelProp*>(channel_->CustomProp())->GetPendingGenerations();
  }

  // The new-device wizard between the server's pages, shown at the driver's first page;
  // `script` acts on it and ends it.
  void RunWizard(const std::function<void(CPropertySheet&)>& script) {
    const std::vector<CPropertyPage*> pages = MakeDevicePages(true);
    // The outer pages and the driver's pages exist before the wizard and outlive it, as it holds
    // only pointers to them.
    CPropertyPage before(kServerPageBefore);
    CPropertyPage after(kServerPageAfter);
    CPropertySheet wizard(u"New Device");
    wizard.SetWizardMode();
    wizard.AddPage(&before);
    for (CPropertyPage* page : pages) wizard.AddPage(page);
    wizard.AddPage(&after);
    ScriptedDialogs dialogs{[&](CWnd&) {
      // The wizard opens on the server's page, so one Next brings up the driver's first page.
      wizard.PressButton(PSBTN_NEXT);
      script(wizard);
      // A script may return with the wizard still open, also when an ASSERT in it fails. Ending it
      // here as cancelled lets DoModal return.
      if (!wizard.EndResult()) wizard.EndDialog(IDCANCEL);
    }};
    wizard.DoModal();
  }
  static UINT Shown(CPropertySheet& sheet) { return sheet.GetActivePage()->GetTemplateId(); }
  static bool ButtonEnabled(CPropertySheet& sheet, int id) { return sheet.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

  DWORD RegistryDword(const WCHAR* name) {
    HKEY key = nullptr;
    // Stays in place when the key or the value is missing, so 0xFFFFFFFF tells "not written" apart
    // from the 0 and 1 that the tests use.
    DWORD value = 0xFFFFFFFF;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, nx::resources::DriverKeyPath(kDriverName).c_str(), 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
      DWORD size = sizeof value;
      RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
      RegCloseKey(key);
    }
    return value;
  }

  TestRegistry registry_;
};

// The sheet depends on the method the device already has, while the wizard gets the same six pages
// in every case, since the method is only chosen inside it. The miscellaneous setting adds the
// trigger page for a query and changes nothing for a dynamic table or a stored procedure.
TEST_F(DevicePagesTest, TheWizardHasSixPagesAndTheSheetThePagesOfTheMethod) {
  struct Case {
    int method;
    bool miscellaneous;
    std::vector<UINT> templates;
  } const cases[] = {
      {nx::odbc_common::kFixedTable, false, {kTableSheet, kTimingSheet}},
      {nx::odbc_common::kDynamicTable, true, {kTableSheet, kTimingSheet}},
      {nx::odbc_common::kQuery, false, {kQuerySheet, kTimingSheet}},
      {nx::odbc_common::kQuery, true, {kQuerySheet, kTimingSheet, kTriggerSheet}},
      {nx::odbc_common::kStoredProcedure, true, {kProcedureSheet}},
  };
  for (const Case& c : cases) {
    // Written before UseDevice, so that the new host and its pages are made under this setting.
    registry_.SetDriverDword(kDriverName, u"EnableMiscellaneousQuerySettings", c.miscellaneous ? 1 : 0);
    UseDevice(c.method);
    MakeDevicePages(false);
    EXPECT_EQ(pages_->Templates(), c.templates) << c.method << " " << c.miscellaneous;
    MakeDevicePages(true);
    EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kMethodWizard, kTableWizard, kGenerationWizard, kQueryWizard,
                                                      kProcedureWizard, kTimingWizard}));
  }
}

TEST_F(DevicePagesTest, TheMethodsOfferedFollowTheDataSource) {
  // Stops here if the private PostgreSQL is not running, before the missing methods would show up
  // as a confusing list difference.
  ASSERT_TRUE(DataSources::server->Started());
  struct Case {
    const WCHAR* dataSource;
    std::vector<std::u16string> methods;
    std::vector<std::u16string> boxes;
  } const cases[] = {
      {u"nexlite", {u"Fixed Table", u"Dynamic Table", u"Query"}, {}},
      {u"nexpg", {u"Fixed Table", u"Dynamic Table", u"Query", u"Stored Procedure"}, {}},
      {u"", {u"Query"}, {u"DSN is not configured."}},
  };
  for (const Case& c : cases) {
    // The device starts as a fixed table in every case. Without a data source that method is not
    // offered, and the list shows Query, its one entry, instead.
    UseDevice(nx::odbc_common::kFixedTable, c.dataSource);
    ScriptedMessageBoxes boxes;
    RunWizard([&](CPropertySheet& wizard) {
      ASSERT_EQ(Shown(wizard), kMethodWizard);
      EXPECT_EQ(ListEntries(*wizard.GetActivePage(), kMethodList), c.methods);
      EXPECT_EQ(ControlText(*wizard.GetActivePage(), kMethodList), c.methods[0]);
    });
    EXPECT_EQ(BoxTexts(boxes), c.boxes);
  }
}

TEST_F(DevicePagesTest, TheWizardShowsThePagesOfTheMethodChosen) {
  ASSERT_TRUE(DataSources::server->Started());
  struct Case {
    const WCHAR* dataSource;
    // Positions follow the offered list: 0 fixed table, 1 dynamic table, 2 query, 3 stored
    // procedure. Entry 3 exists only for nexpg, as SQLite offers three methods.
    int entry;  // of the method list
    std::vector<UINT> pages;
    int method;
    bool pendingAfterwards;  // Back from the generation page takes the request back
  } const cases[] = {
      {u"nexlite",
       0,
       {kMethodWizard, kTableWizard, kGenerationWizard, kTimingWizard},
       nx::odbc_common::kFixedTable,
       false},
      {u"nexlite",
       1,
       {kMethodWizard, kTableWizard, kGenerationWizard, kTimingWizard},
       nx::odbc_common::kDynamicTable,
       false},
      {u"nexlite", 2, {kMethodWizard, kQueryWizard, kGenerationWizard, kTimingWizard}, nx::odbc_common::kQuery, false},
      {u"nexpg", 3, {kMethodWizard, kProcedureWizard}, nx::odbc_common::kStoredProcedure, true},
  };
  for (const Case& c : cases) {
    UseDevice(nx::odbc_common::kFixedTable, c.dataSource);
    const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
      if (page.GetTemplateId() == kMethodWizard) {
        ASSERT_TRUE(user::ChooseItem(page, kMethodList, c.entry));
      }
      if (page.GetTemplateId() == kQueryWizard) {
        // A query has to be entered, because the page does not let an empty one pass.
        ASSERT_TRUE(user::ReplaceText(page, kQueryEdit, u"SELECT * FROM parts"));
      }
      if (page.GetTemplateId() == kTimingWizard) {
        // Stored when the walk leaves the timing page forwards, and still there after the walk
        // back.
        ASSERT_TRUE(user::ReplaceText(page, kIntervalEdit, u"1500"));
      }
    });
    EXPECT_EQ(walk.forward, c.pages) << c.entry;
    // The walk back has to meet the same pages in reverse, so pages skipped on the way forward are
    // skipped again.
    EXPECT_EQ(walk.backward, std::vector<UINT>(c.pages.rbegin(), c.pages.rend())) << c.entry;
    EXPECT_EQ(Prop().GetAccessMethod(), c.method);
    // The stored procedure path has no generation page, so nothing on the way back withdraws its
    // request and the channel still counts 1. The other three paths pass that page again and end
    // at 0.
    EXPECT_EQ(Prop().IsGenerationPending(), c.pendingAfterwards) << c.entry;
    EXPECT_EQ(PendingAtChannel(), c.pendingAfterwards ? 1 : 0) << c.entry;
    if (c.method != nx::odbc_common::kStoredProcedure) {
      EXPECT_EQ(Prop().GetQueryInterval(), 1500);
    }
  }
  // Looks at the last case of the table, the stored procedure. The script never picks a procedure,
  // so the page itself must have stored one; a case added after it would break this check.
  EXPECT_FALSE(Prop().GetProcedure().IsEmpty());
}

TEST_F(DevicePagesTest, TheQueryCheckTellsWhyAQueryIsTurnedDown) {
  const std::u16string failed = u"Query validation failed due to the following:\n\n";
  struct Case {
    const WCHAR* query;
    // Compared as the beginning of the message. For the query on a missing table it holds just the
    // heading, because the reason that follows comes from the data source.
    std::u16string box;  // empty: the query passes
  } const cases[] = {
      {u"SELECT * FROM orders", u""},
      {u"  select Amount\r\nfrom orders", u""},
      {u"WITH t AS (SELECT 1 AS x) SELECT x FROM t",
       failed + u"Only 'SELECT' queries are supported by the ODBC client driver."},
      {u"SELECT 1; DROP TABLE orders", failed + u"Only 'SELECT' queries are supported by the ODBC client driver."},
      {u"   ", failed + u"The query string is empty."},
      {u"SELECT nothing FROM nowhere", failed},
  };
  // One device serves all the queries, which lets the check after the loop see what the refused
  // ones left behind.
  UseDevice(nx::odbc_common::kQuery);
  for (const Case& c : cases) {
    ScriptedMessageBoxes boxes;
    RunWizard([&](CPropertySheet& wizard) {
      ASSERT_TRUE(user::ChooseItem(*wizard.GetActivePage(), kMethodList, 2));
      wizard.PressButton(PSBTN_NEXT);
      CPropertyPage& page = *wizard.GetActivePage();
      ASSERT_EQ(page.GetTemplateId(), kQueryWizard);
      // There is nothing to validate until the text changes. After a check the button goes grey
      // again if the query passed and stays enabled if it failed.
      EXPECT_FALSE(ControlEnabled(page, kValidateButton));
      ASSERT_TRUE(user::ReplaceText(page, kQueryEdit, c.query));
      ASSERT_TRUE(user::Click(page, kValidateButton));
      EXPECT_EQ(ControlEnabled(page, kValidateButton), !c.box.empty());
      wizard.PressButton(PSBTN_NEXT);  // checks again when the check failed
      EXPECT_EQ(Shown(wizard), c.box.empty() ? kGenerationWizard : kQueryWizard);
    });
    const std::vector<std::u16string> texts = BoxTexts(boxes);
    // A refused query brings two boxes, one from the Validate button and one from Next; a good one
    // brings none.
    ASSERT_EQ(texts.size(), c.box.empty() ? 0u : 2u) << std::string(c.box.begin(), c.box.end());
    if (!c.box.empty()) {
      // Searching backwards from position 0 finds the text only at the very start, which makes
      // this a prefix test.
      EXPECT_EQ(texts[0].rfind(c.box, 0), 0u) << std::string(texts[0].begin(), texts[0].end());
    }
  }
  // The second query was the last to pass, so none of the four refused ones replaced it. It is
  // kept as typed, with its leading spaces and line break.
  EXPECT_EQ(Prop().GetQuery(), CString(u"  select Amount\r\nfrom orders"));
}

TEST_F(DevicePagesTest, TheWizardChoosesColumnsAndRecordsOfAFixedTable) {
  UseDevice(nx::odbc_common::kFixedTable);
  RunWizard([&](CPropertySheet& wizard) {
    wizard.PressButton(PSBTN_NEXT);
    CPropertyPage& tables = *wizard.GetActivePage();
    ASSERT_EQ(tables.GetTemplateId(), kTableWizard);
    EXPECT_EQ(ListEntries(tables, kTableList), (std::vector<std::u16string>{u"orders", u"parts", u"zeros"}));
    ASSERT_TRUE(user::ChooseItem(tables, kTableList, 0));
    wizard.PressButton(PSBTN_NEXT);
    CPropertyPage& options = *wizard.GetActivePage();
    ASSERT_EQ(options.GetTemplateId(), kGenerationWizard);
    EXPECT_EQ(Columns(options), (std::vector<std::pair<std::u16string, bool>>{
                                    {u"id", true}, {u"Amount", true}, {u"Placed", true}, {u"Done", true}}));
    EXPECT_EQ(ControlText(options, kRecordsEdit), u"5");
    // Row 2 is Placed, and the click clears its check; the stored columns below are therefore id,
    // Amount and Done.
    ASSERT_TRUE(user::ClickListCheckBox(options.GetDlgItem(static_cast<int>(kColumnList))->GetSafeHwnd(), 2));
    ASSERT_TRUE(user::ReplaceText(options, kRecordsEdit, u"500"));
    ASSERT_TRUE(user::Click(options, kWriteAccessCheck));
    wizard.PressButton(PSBTN_NEXT);
    ASSERT_EQ(Shown(wizard), kTimingWizard);
    // The page keeps its window after Next, so the corrected number can still be read: 500 was
    // asked for and orders has 5 rows.
    EXPECT_EQ(ControlText(options, kRecordsEdit), u"5");  // more than the table has: all of them
    int records = 0;
    std::vector<CString> columns;
    bool writable = false;
    Prop().GetFixedTableOptions(&records, &columns, &writable);
    EXPECT_EQ(records, 5);
    EXPECT_EQ(columns, (std::vector<CString>{u"id", u"Amount", u"Done"}));
    EXPECT_TRUE(writable);
    // These values are already in the device while the wizard is still open, so they do not wait
    // for its end.
    EXPECT_EQ(Prop().GetTable(), CString(u"orders"));
    EXPECT_TRUE(Prop().IsGenerationPending());
    EXPECT_EQ(PendingAtChannel(), 1);
    // The first Back returns to the generation page, the second leaves it for the table page.
    wizard.PressButton(PSBTN_BACK);
    wizard.PressButton(PSBTN_BACK);
    EXPECT_EQ(Shown(wizard), kTableWizard);
  });
  EXPECT_FALSE(Prop().IsGenerationPending());
  EXPECT_EQ(PendingAtChannel(), 0);
}

TEST_F(DevicePagesTest, ACancelledWizardLeavesNoGenerationRequest) {
  UseDevice(nx::odbc_common::kFixedTable);
  RunWizard([&](CPropertySheet& wizard) {
    // Three steps lead from the method page over the table and generation pages to the timing
    // page. Leaving the generation page is what makes the request.
    for (int page = 0; page < 3; ++page) wizard.PressButton(PSBTN_NEXT);
    ASSERT_EQ(Shown(wizard), kTimingWizard);
    EXPECT_EQ(PendingAtChannel(), 1);
    // Cancelled from the timing page without going back, so the request has to be withdrawn by the
    // cancel itself.
    ASSERT_TRUE(user::Click(wizard, IDCANCEL));
  });
  EXPECT_FALSE(Prop().IsGenerationPending());
  EXPECT_EQ(PendingAtChannel(), 0);
}

TEST_F(DevicePagesTest, WithoutProceduresTheWizardOffersOnlyBack) {
  UseDevice(nx::odbc_common::kStoredProcedure);
  ScriptedMessageBoxes boxes;
  RunWizard([&](CPropertySheet& wizard) {
    // Counted with the server's page as 0: method 1, table 2, generation 3, query 4, procedure 5.
    // The jump is needed because SQLite's method list has no stored procedure to choose.
    ASSERT_TRUE(wizard.SetActivePage(5));  // the procedure page
    EXPECT_EQ(Shown(wizard), kProcedureWizard);
    EXPECT_TRUE(ListEntries(*wizard.GetActivePage(), kProcedureList).empty());
    EXPECT_TRUE(ButtonEnabled(wizard, ID_WIZBACK));
    EXPECT_FALSE(ButtonEnabled(wizard, ID_WIZNEXT));
  });
  EXPECT_EQ(BoxTexts(boxes),
            std::vector<std::u16string>{
                u"Unable to retrieve stored procedures.  Please check your data source configuration."});
}

TEST_F(DevicePagesTest, TheWizardRemembersTheClearInputsChoice) {
  ASSERT_TRUE(DataSources::server->Started());
  // Set to 1 beforehand, so the page must open with the box checked and the later 0 can only come
  // from the wizard.
  registry_.SetDriverDword(kDriverName, u"ClearInputsAfterExecuteIsSticky", 1);
  UseDevice(nx::odbc_common::kStoredProcedure, u"nexpg");
  RunWizard([&](CPropertySheet& wizard) {
    ASSERT_TRUE(user::ChooseItem(*wizard.GetActivePage(), kMethodList, 3));
    wizard.PressButton(PSBTN_NEXT);
    CPropertyPage& page = *wizard.GetActivePage();
    ASSERT_EQ(page.GetTemplateId(), kProcedureWizard);
    EXPECT_TRUE(ControlChecked(page, kClearInputsCheck));
    EXPECT_TRUE(ControlChecked(page, kReinitializeCheck));
    const std::vector<std::u16string> procedures = ListEntries(page, kProcedureList);
    // Searched for instead of comparing the whole list, which holds the second function as well.
    EXPECT_NE(std::find(procedures.begin(), procedures.end(), u"gettotals"), procedures.end());
    ASSERT_TRUE(user::Click(page, kClearInputsCheck));
    // Next stores the choice in the device and in the registry. The procedure page is the last one
    // for this method, so the server's page follows, and the cancel at the end of RunWizard undoes
    // neither.
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(Shown(wizard), kServerPageAfter);
  });
  EXPECT_FALSE(Prop().GetClearInputs());
  EXPECT_EQ(RegistryDword(u"ClearInputsAfterExecuteIsSticky"), 0u);
}

TEST_F(DevicePagesTest, TheProcedurePageUpdatesTagsAndStoresItsChoices) {
  ASSERT_TRUE(DataSources::server->Started());
  UseDevice(nx::odbc_common::kStoredProcedure, u"nexpg");
  Prop().SetProcedure(u"gettotals");
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[0]);
    EXPECT_EQ(ControlText(page, kProcedureList), u"gettotals");
    EXPECT_FALSE(Prop().IsGenerationPending());
    // The request is made by the button at once, before OK.
    ASSERT_TRUE(user::Click(page, kUpdateTagsButton));
    EXPECT_TRUE(Prop().IsGenerationPending());
    // No stored choice exists in this test, so clearing inputs starts off and the click turns it
    // on; reinitialising starts on and is turned off.
    ASSERT_TRUE(user::Click(page, kClearInputsCheck));
    ASSERT_TRUE(user::Click(page, kReinitializeCheck));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(Prop().GetClearInputs());
  EXPECT_FALSE(Prop().GetReinitialize());
  // Update Tags and OK together still count as one request for the device.
  EXPECT_EQ(PendingAtChannel(), 1);
  EXPECT_EQ(RegistryDword(u"ClearInputsAfterExecuteIsSticky"), 0xFFFFFFFFu);  // the sheet leaves it alone
}

TEST_F(DevicePagesTest, TableSettingsShowTheStoredColumnsAndListAnotherTable) {
  UseDevice(nx::odbc_common::kFixedTable);
  Prop().SetTable(u"orders");
  const int records = 3;
  // Written in capitals on purpose: the page matches stored names to the table's columns without
  // regard to case and checks Amount.
  const std::vector<CString> columns{u"AMOUNT"};
  Prop().SetFixedTableOptions(&records, &columns, false);
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[0]);
    EXPECT_EQ(ControlText(page, kTableList), u"orders");
    EXPECT_EQ(Columns(page), (std::vector<std::pair<std::u16string, bool>>{
                                 {u"id", false}, {u"Amount", true}, {u"Placed", false}, {u"Done", false}}));
    EXPECT_EQ(ControlText(page, kRecordsEdit), u"3");
    // Filling the page from the stored settings does not count as a change.
    EXPECT_FALSE(ButtonEnabled(sheet, ID_APPLY_NOW));
    ASSERT_TRUE(user::ChooseItem(page, kTableList, 1));
    // The stored selection belongs to orders, so another table starts with every column checked.
    EXPECT_EQ(Columns(page), (std::vector<std::pair<std::u16string, bool>>{{u"Part", true}, {u"Stock", true}}));
    EXPECT_EQ(ControlText(page, kRecordsEdit), u"3");
    ASSERT_TRUE(user::ReplaceText(page, kRecordsEdit, u"2"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  int stored = 0;
  std::vector<CString> storedColumns;
  // The null pointer leaves out the write access, which this test does not compare.
  Prop().GetFixedTableOptions(&stored, &storedColumns, nullptr);
  EXPECT_EQ(Prop().GetTable(), CString(u"parts"));
  EXPECT_EQ(stored, 2);
  EXPECT_EQ(storedColumns, (std::vector<CString>{u"Part", u"Stock"}));
  EXPECT_TRUE(Prop().IsGenerationPending());
}

TEST_F(DevicePagesTest, AGoneTableGivesWayToTheFirstAndADynamicTableHasNoColumns) {
  UseDevice(nx::odbc_common::kDynamicTable);
  Prop().SetTable(u"dropped");
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[0]);
    EXPECT_EQ(CString(page.m_psp.pszTitle), CString(u"Dynamic Table"));
    EXPECT_EQ(ControlText(page, kTableList), u"orders");
    EXPECT_EQ(Prop().GetTable(), CString(u"orders"));  // stored at once
    // Replacing the missing table counts as a change, although the user has touched nothing.
    EXPECT_TRUE(ButtonEnabled(sheet, ID_APPLY_NOW));
    // A dynamic table has no choice of columns or record count, so these controls are hidden and
    // just the write access remains.
    for (UINT id : {kColumnList, kColumnsLabel, kRecordsEdit, kRecordsSpin}) EXPECT_FALSE(Visible(page, id)) << id;
    EXPECT_TRUE(Visible(page, kWriteAccessCheck));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(DevicePagesTest, TheQuerySheetChecksAnEditedQueryBeforeItStoresIt) {
  UseDevice(nx::odbc_common::kQuery);
  Prop().SetQuery(u"SELECT * FROM parts");
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[0]);
    EXPECT_FALSE(ControlEnabled(page, kValidateButton));
    ASSERT_TRUE(user::ReplaceText(page, kQueryEdit, u"DELETE FROM parts"));
    EXPECT_TRUE(ControlEnabled(page, kValidateButton));
    // The edited query is checked on OK, and the refusal keeps the sheet open, which is why the
    // same script can correct the text and press OK again.
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value());  // turned down: the sheet stays
    ASSERT_TRUE(user::ReplaceText(page, kQueryEdit, u"SELECT Part FROM parts"));
    ASSERT_TRUE(user::Click(page, kWriteAccessCheck));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  // Exactly one box: the corrected query passes without a message.
  EXPECT_EQ(BoxTexts(boxes), std::vector<std::u16string>{u"Query validation failed due to the following:\n\nOnly "
                                                         u"'SELECT' queries are supported by the ODBC client driver."});
  EXPECT_EQ(Prop().GetQuery(), CString(u"SELECT Part FROM parts"));
  EXPECT_TRUE(Prop().GetWriteAccess());
  EXPECT_EQ(PendingAtChannel(), 1);
}

TEST_F(DevicePagesTest, UpdateTagsStoresTheQueryAndAsksForTags) {
  UseDevice(nx::odbc_common::kQuery);
  Prop().SetQuery(u"SELECT * FROM parts");
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ReplaceText(page, kQueryEdit, u"SELECT Part FROM parts"));
    ASSERT_TRUE(user::Click(page, kUpdateTagsButton));
    EXPECT_FALSE(ControlEnabled(page, kValidateButton));  // checked on the way
    // Comes too late to undo anything, as the button has already stored the query and made the
    // request.
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(Prop().GetQuery(), CString(u"SELECT Part FROM parts"));
  EXPECT_TRUE(Prop().IsGenerationPending());
  EXPECT_EQ(PendingAtChannel(), 1);
}

TEST_F(DevicePagesTest, TheQueryIntervalIsCheckedForItsRange) {
  struct Case {
    const WCHAR* typed;
    bool accepted;
    int stored;
  } const cases[] = {
      {u"99", false, 250},
      {u"100", true, 100},
      {u"99999999", true, 99999999},
      {u"123456789", true, 12345678},
  };
  for (const Case& c : cases) {
    UseDevice(nx::odbc_common::kFixedTable);
    Prop().SetTable(u"orders");
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      // The timing page is the second page of a fixed table's sheet.
      CPropertyPage& page = Show(sheet, pages[1]);
      EXPECT_EQ(ControlText(page, kIntervalEdit), u"250");
      ASSERT_TRUE(user::ReplaceText(page, kIntervalEdit, c.typed));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      if (!c.accepted) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    // Three units can be read in every row: the shortest text, "99", has two digits and its
    // terminator.
    EXPECT_EQ(boxes.Boxes().size(), c.accepted ? 0u : 1u) << std::string(c.typed, c.typed + 3);
    EXPECT_EQ(Prop().GetQueryInterval(), c.stored);
  }
}

TEST_F(DevicePagesTest, PagesOfADeviceInUseChangeNothing) {
  UseDevice(nx::odbc_common::kQuery);
  Prop().SetQuery(u"SELECT * FROM parts");
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[0]);
    // Changed while the device is still free, so that there is an edit for Apply to refuse.
    ASSERT_TRUE(user::Click(page, kWriteAccessCheck));
    device_->AddRef();  // the driver started processing the device's tags meanwhile
    ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    // The refusal also puts the control back to the stored value, not just the settings.
    EXPECT_FALSE(ControlChecked(page, kWriteAccessCheck));
    ExpectAllControlsDisabled(sheet, pages);
    // Balances the reference taken above before the sheet closes.
    device_->Release();
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(BoxTexts(boxes),
            std::vector<std::u16string>{u"Items on this page may not be changed while the driver is processing tags."});
  EXPECT_FALSE(Prop().GetWriteAccess());
  EXPECT_FALSE(Prop().IsGenerationPending());
}

}  // namespace
}  // namespace nx::odbclink::pages
