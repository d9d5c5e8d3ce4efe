// The configuration window driven headless over a real configuration object: its placement
// in the host's profile, its title, the enabling of its commands, Apply and closing, and the
// log group tree's Add, Copy, Remove and context menus, the tabbed pages of a group (General,
// Data Map, Triggers), and its closing when the session stops on another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/odbc/connection.h"
#include "common/odbc/password_protection.h"
#include "common/odbc/user_data_sources.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry_store.h"
#include "platform/sync/current_thread.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_messages.h"
#include "plugins/tablogger/config/cfg_archive.h"
#include "plugins/tablogger/config/log_group_obj.h"
#include "plugins/tablogger/tests/fake_address_space.h"
#include "plugins/tablogger/ui/browse_node.h"
#include "plugins/tablogger/ui/clipboard_format.h"
#include "plugins/tablogger/ui/column_def_dialog.h"
#include "plugins/tablogger/ui/data_source_dialog.h"
#include "plugins/tablogger/ui/event_view.h"
#include "plugins/tablogger/ui/field_map_page.h"
#include "plugins/tablogger/ui/general_tab_page.h"
#include "plugins/tablogger/ui/info_prompt.h"
#include "plugins/tablogger/ui/item_tab_page.h"
#include "plugins/tablogger/ui/local_drag_data.h"
#include "plugins/tablogger/ui/log_group_view.h"
#include "plugins/tablogger/ui/main_wnd.h"
#include "plugins/tablogger/ui/opc_item_browser.h"
#include "plugins/tablogger/ui/server_item_dialog.h"
#include "plugins/tablogger/ui/tab_view.h"
#include "plugins/tablogger/ui/tablogger_applet.h"
#include "plugins/tablogger/ui/trigger_tab_page.h"
#include "plugins/tablogger/ui/trigger_wizard.h"
#include "tests/support/com_test_support.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/temp_folder.h"

namespace nx::tablogger {
namespace {

// Builds a project file with one log group per name, in the given order, each on the data source
// "first" with an update rate of 1000 ms, a login timeout of 5 s and no items, aliases or
// triggers. An empty list gives an empty group list. The names go into the XML as they are, so
// they must hold no characters that XML would need escaped.
std::string Configuration(const std::vector<std::string>& names) {
  std::string groups;
  for (const std::string& name : names) {
    // These values come back in the expectations of later tests: the General page reverts to
    // "1000" and "5", and the Data Map page's caption says 1000ms. A change here has to be carried
    // into those tests.
    groups +=
        "<LogGroup><Name>" + name +
        "</Name><UpdateRateMS>1000</UpdateRateMS><DataSource><Name>first</Name><ConnectTimeoutS>5</ConnectTimeoutS>"
        "</DataSource><LogItemList/><TableAliasMap/><TriggerList/>"
        "</LogGroup>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration "
         "xmlns=\"http://nexhost.local/schemas/tablogger\"><Title>T</Title><LogGroupList>" +
         groups + "</LogGroupList></Configuration>";
}

// Gives every test its own folder, host window and session, while the ODBC data sources are shared
// by the whole suite. A test usually calls Open, drives the window through simulated input and
// then compares what the window shows with what the applet's log groups hold.
class MainWindowTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once before the first test of the suite. The ini files are written before
  // any connection is opened, because the ODBC library would otherwise already have settled on
  // another folder.
  static void SetUpTestSuite() {
    // Held by a raw static pointer, since the suite's set-up and tear-down are static functions
    // and no fixture object lives as long as the suite. TearDownTestSuite deletes it, and the
    // folder's data sources must not be used after that.
    odbc = new TempFolder;
    // User data sources: the process keeps the system ini folder it read first.
    nx::test::UseOdbcIni(*odbc, "",
                         "[first]\nDriver=SQLite3\nDatabase=/nonexistent/first.db\n[orcl]\nDriver=Oracle\n"
                         "[tables]\nDriver=SQLite3\nDatabase=" +
                             odbc->Os("tables.db").string() + "\n");
    // Makes the database behind the source "tables" with the sqlite3 command line tool, which must
    // be on the path of the machine that runs the tests. The tables alpha and beta and alpha's
    // three columns are expected by name in the table list and field map tests. The path stands in
    // single quotes for the shell, so it must contain none itself.
    ASSERT_EQ(std::system(("sqlite3 '" + odbc->Os("tables.db").string() +
                           "' 'create table alpha(tag varchar(64), reading double, stamp timestamp);"
                           "create table beta(id integer)'")
                              .c_str()),
              0);
    // The SQLite driver stays loaded to the end of the process: unloaded, the memory it
    // keeps for the process would count as leaked.
    static nx::odbc::Connection* driver = new nx::odbc::Connection;
    // The set-up can run more than once in a process, for example when GoogleTest repeats the
    // tests. The static connection is then still open, and this check keeps it from being opened a
    // second time.
    if (!driver->IsOpen()) {
      ASSERT_TRUE(driver->Open(u"DSN=tables", 5));
    }
  }
  static void TearDownTestSuite() {
    // The pointer is cleared after the delete so that a repeated set-up starts from a known state;
    // the set-up then assigns a new folder.
    delete odbc;
    odbc = nullptr;
  }
  // Puts the registry into a file of the test's own folder, so window placements, column widths
  // and prompt states written by one test are not seen by the next. The members are built before
  // this body runs, so the applet already exists when the store is switched.
  MainWindowTest() { nx::registry::UseStoreFile(folder.Wide("registry.reg")); }
  // An open window keeps its host disabled, and many tests end without closing it. This body runs
  // before the members are destroyed, so the host can still be enabled here; the check covers a
  // host window that is already gone.
  ~MainWindowTest() override {
    if (IsWindow(host.m_hWnd)) ::EnableWindow(host.m_hWnd, TRUE);
  }

  // Loads the groups and opens the window through the configuration object.
  CMainWnd& Open(const std::vector<std::string>& names = {}, const CLSID& server = CLSID{}) {
    // The file has to exist before Initialize reads it. Initialize and OpenWindow both answer 1 on
    // success, and the window is then fetched from the applet, which holds it. The checks are
    // EXPECT and not ASSERT because GoogleTest's fatal assertions can only be used in functions
    // that return void.
    folder.WriteAll("project.xml", Configuration(names));
    EXPECT_EQ(applet.Initialize(folder.Wide("project.xml").c_str(), paths::FromOs(NX_TABLOGGER_SCHEMA).c_str(), 0), 1);
    HWND hostWindow = host.m_hWnd;
    // The host's handle is passed by address, so it needs a variable of its own. The host is
    // disabled by this call and enabled again when the window closes.
    EXPECT_EQ(applet.OpenWindow(&hostWindow, u"Test.Server", &server), 1);
    CMainWnd* window = applet.GetMainWindow();
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // The default of -1 tells a missing entry from a stored 0, which matters for the toolbar state,
  // where 0 is the value expected for a hidden bar.
  static int Stored(const char16_t* entry) { return nx::ui::GetAppProfileInt(CMainWnd::kSection, entry, -1); }
  // The rectangle is in screen coordinates, so its right and bottom edges are position plus size:
  // a window at 10 that is 1260 wide ends at 1270.
  static CRect Rect(const CWnd& window) {
    CRect rect;
    window.GetWindowRect(&rect);
    return rect;
  }
  // Gives the width of the left column, the pane of the log group tree. GetColumnInfo also reports
  // the least width, which is not needed here.
  static int ColumnWidth(CSplitterWnd& splitter) {
    int current = 0;
    int least = 0;
    splitter.GetColumnInfo(0, current, least);
    return current;
  }
  // The same for the upper row of the outer splitter, which holds the pages above the event log.
  static int RowHeight(CSplitterWnd& splitter) {
    int current = 0;
    int least = 0;
    splitter.GetRowInfo(0, current, least);
    return current;
  }
  // Collects the texts of the top level of the tree from first to last. The text comes from the
  // view's ItemText and includes the star of a modified group, so "Line" and "Line*" are different
  // results here.
  static std::vector<std::u16string> Names(CLogGroupView& view) {
    std::vector<std::u16string> names;
    CTreeCtrl& tree = view.GetTreeCtrl();
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
      names.emplace_back(static_cast<const WCHAR*>(view.ItemText(item)));
    }
    return names;
  }
  // Sends the command as a menu would, with the identifier in the low word and no control handle.
  // The handler has finished when this returns, but work it has posted has not run yet; tests that
  // depend on such work call PumpMessages next.
  static void Command(CMainWnd& window, UINT id) { window.SendMessage(WM_COMMAND, id, 0); }
  // Selects the first log group and clicks the page's tab.
  template <class Page>
  static Page& ShowPage(CMainWnd& window, int index) {
    // The selection has to come first, as the tab view has no pages until a group is shown. The
    // cast at the end is not checked at run time, so the caller must pair the index with the right
    // class: 0 with CGeneralTabPage, 1 with CItemTabPage, 2 with CTriggerTabPage. The reference is
    // good until the pages are removed.
    CLogGroupView& tree = *window.GetLogGroupView();
    EXPECT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, tree.GetTreeCtrl().GetRootItem()));
    CTabView& view = *window.GetTabView();
    EXPECT_TRUE(nx::ui::user::ClickTab(view.GetTabCtrl().m_hWnd, index));
    EXPECT_EQ(view.GetActivePageIndex(), index);
    return *static_cast<Page*>(view.GetActivePage());
  }
  // Answers an information prompt with OK, keeping its text.
  static nx::ui::ModalDriver Acknowledge(std::u16string& prompt) {
    // The driver keeps a reference to the caller's string and runs later, when the dialog opens,
    // so the string must outlive the ScriptedDialogs object that holds the driver. The text is
    // read before the click, because OK closes the dialog.
    return [&prompt](CWnd& dialog) {
      CString text;
      dialog.GetDlgItemText(static_cast<int>(kInfoPromptText), text);
      prompt = static_cast<const WCHAR*>(text);
      EXPECT_TRUE(nx::ui::user::Click(dialog, IDOK));
    };
  }

  static TempFolder* odbc;
  // Declared ahead of the applet because the applet's initialiser asks it for a path. Members are
  // destroyed in reverse order, so the applet goes first, while both the host window and the
  // folder still exist.
  TempFolder folder;
  nx::ui::testing::RecordingWindow host;
  CTabloggerApplet applet{folder.Wide("plugin")};
};
TempFolder* MainWindowTest::odbc = nullptr;

// Closes the window twice, once in the normal state and once maximised, and compares the stored
// placement after each. The applet is initialised once: the second window opens on the session
// that outlived the first.
TEST_F(MainWindowTest, OpensWithTheDefaultGeometryAndStoresItOnlyWhenClosedInTheNormalState) {
  CMainWnd& window = Open({"Line"});
  EXPECT_FALSE(::IsWindowEnabled(host.m_hWnd)) << "the host stays disabled while the window is open";
  // Within the 1280x1024 screen at its margin of 10; the pages above, a quarter for the events.
  EXPECT_EQ(Rect(window), CRect(10, 10, 1270, 1014));
  // The sizes follow from the window's 1260 by 1004: a quarter of the width is 315, and three
  // quarters of the height is 753.
  EXPECT_EQ(ColumnWidth(window.GetInnerSplitter()), 315);
  EXPECT_EQ(RowHeight(window.GetOuterSplitter()), 753);
  EXPECT_TRUE(window.GetToolBar().IsWindowVisible());
  EXPECT_EQ(window.GetActiveView(), window.GetLogGroupView());

  Command(window, CMainWnd::kToolBarCommand);
  EXPECT_FALSE(window.GetToolBar().IsWindowVisible());
  window.SendMessage(WM_CLOSE);
  EXPECT_EQ(applet.GetMainWindow(), nullptr);
  EXPECT_TRUE(::IsWindowEnabled(host.m_hWnd));
  // The profile holds position and extent, not edges: 1270 - 10 gives the width 1260 and 1014 - 10
  // the height 1004. The toolbar was hidden before closing, so its entry becomes 0.
  EXPECT_EQ(Stored(u"x"), 10);
  EXPECT_EQ(Stored(u"cx"), 1260);
  EXPECT_EQ(Stored(u"cy"), 1004);
  EXPECT_EQ(Stored(u"Data Logger Log Group View Width"), 315);
  EXPECT_EQ(Stored(u"Data Logger Main View Height"), 753);
  EXPECT_EQ(Stored(u"Data Logger Toolbar"), 0);

  // Opened again: the stored toolbar state holds; a position off the screen comes back at
  // 10, 10; a maximised window leaves the stored values alone.
  nx::ui::WriteAppProfileInt(CMainWnd::kSection, u"x", 5000);
  // Only x and cx are changed. The stored height of 1004 still applies, so the window comes back
  // from 10 to 710 across and from 10 to 1014 down: x falls back to 10 while the width of 700 is
  // taken.
  nx::ui::WriteAppProfileInt(CMainWnd::kSection, u"cx", 700);
  HWND hostWindow = host.m_hWnd;
  ASSERT_EQ(applet.OpenWindow(&hostWindow, u"Test.Server", nullptr), 1);
  CMainWnd& again = *applet.GetMainWindow();
  EXPECT_FALSE(again.GetToolBar().IsWindowVisible());
  EXPECT_EQ(Rect(again), CRect(10, 10, 710, 1014));
  again.ShowWindow(SW_SHOWMAXIMIZED);
  again.SendMessage(WM_CLOSE);
  // Besides the maximised size, the corrected position is not written either: x is still 5000
  // although the window stood at 10.
  EXPECT_EQ(Stored(u"x"), 5000);
  EXPECT_EQ(Stored(u"cx"), 700);
}

// Follows one session from unmodified through two changes to Apply. The title and the Apply
// command follow the session, the star in the tree follows a single group, and the tree's picture
// follows what has been applied.
TEST_F(MainWindowTest, TitleAndApplyFollowTheSessionsModifiedState) {
  CMainWnd& window = Open({"Line"});
  const auto title = [&] {
    CString text;
    window.GetWindowText(text);
    return std::u16string(static_cast<const WCHAR*>(text));
  };
  EXPECT_EQ(title(), u"Tablogger Configurator");
  EXPECT_FALSE(nx::ui::IsCommandEnabled(window, CMainWnd::kApplyCommand));

  // Adding a group finishes in posted work, so the messages are pumped before anything is checked.
  // The title changes on the window's timer; sending WM_TIMER by hand gives that tick at once and
  // spares the test a real wait.
  Command(window, CMainWnd::kAddLogGroupCommand);
  nx::ui::PumpMessages();
  window.SendMessage(WM_TIMER, CMainWnd::kTitleTimer, 0);
  EXPECT_EQ(title(), u"Tablogger Configurator [session is modified]");
  EXPECT_TRUE(nx::ui::IsCommandEnabled(window, CMainWnd::kApplyCommand));
  EXPECT_TRUE(window.GetToolBar().IsButtonEnabled(CMainWnd::kApplyCommand)) << "the tick updates the bar";
  CLogGroupView& tree = *window.GetLogGroupView();
  // The session counts as modified here, yet neither name has a star: adding a group marks the
  // session, while the star waits for a change to the group itself.
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Line", u"Untitled"}));

  // Enable Log Group tells how to reach the runtime, then switches the (loaded as disabled)
  // group on; the tree
  // marks it modified and keeps its applied picture until Apply.
  std::u16string prompt;
  // The script must be in place before the command is sent, because the prompt runs its modal loop
  // inside SendMessage and the test would not get control back to answer it.
  nx::ui::ScriptedDialogs dialogs{Acknowledge(prompt)};
  const HTREEITEM line = tree.GetTreeCtrl().GetRootItem();
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, line));
  EXPECT_EQ(tree.ItemImage(line), CLogGroupView::kDisabledImage);
  Command(window, CMainWnd::kEnableLogGroupCommand);
  EXPECT_EQ(prompt, u"Click '&Apply' to update runtime log groups.");
  // The setting is in the group object at once, while the picture checked below still shows the
  // disabled state.
  EXPECT_TRUE(applet.LogGroups().At(0)->Get().EnabledAtRuntime);
  // The new group, without a data source, took the machine's first one on its General page.
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Line*", u"Untitled*"}));
  EXPECT_EQ(applet.LogGroups().At(1)->Get().DataSource, u"first");
  EXPECT_EQ(tree.ItemImage(line), CLogGroupView::kDisabledImage);
  // Selects the second group before Apply, so that the last check can tell a kept selection from
  // one that fell back to the first row.
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, tree.GetTreeCtrl().GetNextSiblingItem(line)));

  Command(window, CMainWnd::kApplyCommand);
  window.SendMessage(WM_TIMER, CMainWnd::kTitleTimer, 0);
  EXPECT_EQ(title(), u"Tablogger Configurator");
  EXPECT_FALSE(applet.IsModified());
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Line", u"Untitled"}));
  // The tree item taken before Apply is still valid, so Apply refreshes the tree's items without
  // building them anew.
  EXPECT_EQ(tree.ItemImage(line), CLogGroupView::kEnabledImage);
  EXPECT_NE(folder.ReadAll("project.xml").find("Untitled"), std::string::npos)
      << "Apply writes the file the runtime reloads";
  EXPECT_EQ(window.GetLogGroupView()->GetSelectedLogGroup(), applet.LogGroups().At(1)) << "the selection stays";
}

// Asks about the same three commands in three states: no selection, a selected group with the tree
// active, and the same selection with the event view active. The last one shows that a selection
// alone does not enable them.
TEST_F(MainWindowTest, GroupCommandsNeedTheTreeActiveWithAGroupSelectedAndReachItFromOtherPanes) {
  CMainWnd& window = Open({"Line"});
  CLogGroupView& tree = *window.GetLogGroupView();
  const std::vector<UINT> groupCommands{CMainWnd::kCopyLogGroupCommand, CMainWnd::kRemoveLogGroupCommand,
                                        CMainWnd::kEnableLogGroupCommand};
  for (UINT id : groupCommands) EXPECT_FALSE(nx::ui::IsCommandEnabled(window, id)) << id << " without a selection";
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, tree.GetTreeCtrl().GetRootItem()));
  EXPECT_EQ(window.GetTabView()->GetLogGroup(), applet.LogGroups().At(0)) << "the selection shows its pages";
  for (UINT id : groupCommands) EXPECT_TRUE(nx::ui::IsCommandEnabled(window, id)) << id;

  // The group stays selected in the tree while the event view becomes active, so the change in the
  // commands below comes from the active view alone.
  window.SetActiveView(window.GetEventView());
  for (UINT id : groupCommands) EXPECT_FALSE(nx::ui::IsCommandEnabled(window, id)) << id << " in the event view";
  // Numbers of the range without an entry: two are enabled, the others not.
  EXPECT_TRUE(nx::ui::IsCommandEnabled(window, 1041));
  EXPECT_TRUE(nx::ui::IsCommandEnabled(window, 1050));
  EXPECT_FALSE(nx::ui::IsCommandEnabled(window, 1044));
  // The event view's own command is disabled because there is nothing to clear, not because of the
  // active view, which is the event view here.
  EXPECT_FALSE(nx::ui::IsCommandEnabled(window, CEventView::kResetCommand)) << "the event log is empty";

  Command(window, CMainWnd::kAddLogGroupCommand);  // offered to the tree from the event view
  nx::ui::PumpMessages();
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Line", u"Untitled*"}));
  EXPECT_EQ(window.GetTabView()->GetLogGroup(), applet.LogGroups().At(1)) << "the new group is selected";
}

// Makes two copies of the same group and then removes the original, which also shows that the
// copies do not depend on it.
TEST_F(MainWindowTest, TreeCopiesWithNumberedNamesAndAsksBeforeRemoving) {
  CMainWnd& window = Open({"Line"});
  CLogGroupView& tree = *window.GetLogGroupView();
  const HTREEITEM line = tree.GetTreeCtrl().GetRootItem();
  for (int copy = 0; copy < 2; ++copy) {
    // The original is clicked again in each round, so both copies start from "Line". The first
    // takes "Line0", and the second has to step past that name to "Line1".
    ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, line));
    Command(window, CMainWnd::kCopyLogGroupCommand);
    nx::ui::PumpMessages();
  }
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Line", u"Line0", u"Line1"}));

  // The answers are used in order, one for each box: the first Delete key is answered No and the
  // second Yes. The selection survives the refusal, so the key can be sent again without another
  // click.
  nx::ui::ScriptedMessageBoxes boxes{IDNO, IDYES};
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, line));
  tree.SendMessage(WM_KEYUP, VK_DELETE, 0);
  EXPECT_EQ(Names(tree).size(), 3u) << "No keeps the group";
  tree.SendMessage(WM_KEYUP, VK_DELETE, 0);
  // The count is asserted before the boxes are indexed, because reading past the end of the vector
  // would be undefined if a question had not been asked.
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Delete log group 'Line' and all associated configuration data?");
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Line0", u"Line1"}));
  EXPECT_EQ(applet.LogGroups().GetCount(), 2);
}

// Opens a window without groups, where a click in the tree adds the first one, and compares the
// context menu before and after.
TEST_F(MainWindowTest, AClickOnAnEmptyTreeAddsUntitledAndRightClicksOfferWhatApplies) {
  CMainWnd& window = Open();
  CLogGroupView& tree = *window.GetLogGroupView();
  nx::ui::ScriptedPopupMenus menus;
  // A null item means a right click beside the items. With no group there, Add is the single entry
  // of the menu.
  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(tree.m_hWnd, nullptr));
  const auto first = menus.Shown();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(first[0].size(), 1u);
  EXPECT_EQ(first[0][0].id, CMainWnd::kAddLogGroupCommand);

  // An empty tree has no item to click, so the button message goes to the tree itself. The group
  // is added by posted work, hence the pump before the check.
  tree.SendMessage(WM_LBUTTONDOWN, 0, 0);
  nx::ui::PumpMessages();
  EXPECT_EQ(Names(tree), (std::vector<std::u16string>{u"Untitled"}));
  EXPECT_EQ(tree.GetSelectedLogGroup(), applet.LogGroups().At(0));

  ASSERT_TRUE(nx::ui::user::RightClickTreeItem(tree.m_hWnd, tree.GetTreeCtrl().GetRootItem()));
  // The list of shown menus grows over the test, so the menu on the group is entry 1 and the one
  // on the empty tree stays entry 0.
  const auto shown = menus.Shown();
  ASSERT_EQ(shown.size(), 2u);
  std::vector<UINT> offered;
  for (const auto& item : shown[1]) offered.push_back(item.id);
  EXPECT_EQ(offered, (std::vector<UINT>{CMainWnd::kRemoveLogGroupCommand, CMainWnd::kCopyLogGroupCommand,
                                        CMainWnd::kEnableLogGroupCommand}));
}

// Closes a modified session twice. Cancel must leave window, groups and disabled host as they
// were; No must close the window and drop the added group.
TEST_F(MainWindowTest, CancellingTheClosingQuestionKeepsTheWindowAndTheChanges) {
  CMainWnd& window = Open({"Line"});
  Command(window, CMainWnd::kAddLogGroupCommand);
  nx::ui::PumpMessages();
  // Cancel answers the question raised by WM_CLOSE and No the one raised by the Exit command, so
  // both ways of closing are shown to ask.
  nx::ui::ScriptedMessageBoxes boxes{IDCANCEL, IDNO};
  window.SendMessage(WM_CLOSE);
  ASSERT_EQ(applet.GetMainWindow(), &window);
  EXPECT_TRUE(applet.IsModified());
  EXPECT_EQ(applet.LogGroups().GetCount(), 2);
  EXPECT_FALSE(::IsWindowEnabled(host.m_hWnd));

  Command(window, CMainWnd::kExitCommand);
  EXPECT_EQ(applet.GetMainWindow(), nullptr);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].helpContext, 2u);
  // Two groups existed before the close, "Line" and the added one. One is left, so the group list
  // is back at the state that was loaded.
  EXPECT_EQ(applet.LogGroups().GetCount(), 1) << "No discards the session's changes";
  EXPECT_TRUE(::IsWindowEnabled(host.m_hWnd));
}

// "Configure DSN" adds a user data source whose password is sealed under the logger's key,
// chooses it, and opened again on it shows its fields and keeps the password left empty.
TEST_F(MainWindowTest, ConfigureDsnAddsAUserDataSourceWithItsPasswordSealedAndChoosesIt) {
  CMainWnd& window = Open({"Line"});
  auto& page = ShowPage<CGeneralTabPage>(window, 0);
  const std::u16string database = odbc->Wide("made.db");
  // Runs the dialog once: the click opens it modally, the script calls fill and then presses OK,
  // and the click returns after the dialog has closed. The script lives inside the lambda, so it
  // covers exactly that one click.
  const auto configure = [&](const std::function<void(CWnd&)>& fill) {
    nx::ui::ScriptedDialogs script{[&](CWnd& dialog) {
      fill(dialog);
      EXPECT_TRUE(nx::ui::user::Click(dialog, IDOK));
    }};
    EXPECT_TRUE(nx::ui::user::Click(page, CGeneralTabPage::kConfigureDataSource));
  };
  configure([&](CWnd& dialog) {
    EXPECT_TRUE(nx::ui::user::ReplaceText(dialog, CDataSourceDlg::kName, u"made"));
    // The driver's row is looked up by its text, so the test does not depend on how many drivers
    // the list holds or in which order.
    auto* drivers = static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(CDataSourceDlg::kDriver)));
    EXPECT_TRUE(nx::ui::user::ChooseItem(dialog, CDataSourceDlg::kDriver, drivers->FindStringExact(-1, u"SQLite3")));
    EXPECT_TRUE(nx::ui::user::ReplaceText(dialog, CDataSourceDlg::kDatabase, database));
    EXPECT_TRUE(nx::ui::user::ReplaceText(dialog, CDataSourceDlg::kPassword, u"pw1"));
  });
  CString chosen;
  page.GetDlgItem(static_cast<int>(CGeneralTabPage::kDataSource))->GetWindowText(chosen);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(chosen)), u"made");
  nx::odbc::UserDataSource stored;
  // Reads the entry back from the user's data sources instead of from the page, which shows that
  // the dialog wrote it and did not merely set the page's control.
  ASSERT_TRUE(nx::odbc::ReadUserDataSource(u"made", stored));
  EXPECT_EQ(stored.driver, u"SQLite3");
  EXPECT_EQ(stored.database, database);
  // A search backwards from position 0 can match there and nowhere else, so this tests whether the
  // stored password starts with the prefix of a sealed one.
  EXPECT_EQ(stored.password.rfind(u"nxpw1:", 0), 0u) << "sealed";
  // The key belongs to the folder of the configuration file. A protection object built afresh from
  // the same path opens the password, so nothing has to be carried over from the one that sealed
  // it.
  nx::odbc::PasswordProtection key(PasswordKeyBeside(applet.ConfigPath()));
  EXPECT_EQ(key.Unprotect(stored.password.c_str()), CString(u"pw1"));

  std::u16string shownDatabase;
  // Enters nothing and presses OK with the password field empty. The stored text must come back
  // exactly the same, so the old sealed value is kept and an empty password is not sealed in its
  // place.
  configure([&](CWnd& dialog) {
    CString text;
    dialog.GetDlgItemText(static_cast<int>(CDataSourceDlg::kDatabase), text);
    shownDatabase = static_cast<const WCHAR*>(text);
  });
  EXPECT_EQ(shownDatabase, database);
  nx::odbc::UserDataSource again;
  ASSERT_TRUE(nx::odbc::ReadUserDataSource(u"made", again));
  EXPECT_EQ(again.password, stored.password) << "a password left empty stays";
}

// Runs values just outside each limit through the refusal and the revert, then values on the
// limits through plain acceptance. The second group is there to provide a name that is already
// taken.
TEST_F(MainWindowTest, GeneralPageAcceptsValuesWithinTheirLimitsAndAsksToRevertOthers) {
  CMainWnd& window = Open({"Line", "Other"});
  CLogGroupView& tree = *window.GetLogGroupView();
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, tree.GetTreeCtrl().GetRootItem()));
  CTabPage* page = window.GetTabView()->GetActivePage();
  ASSERT_NE(page, nullptr);
  CLogGroupObj& line = *applet.LogGroups().At(0);
  const auto text = [&](UINT id) {
    CString value;
    page->GetDlgItemText(static_cast<int>(id), value);
    return std::u16string(static_cast<const WCHAR*>(value));
  };
  EXPECT_EQ(text(CGeneralTabPage::kName), u"Line");
  EXPECT_EQ(text(CGeneralTabPage::kUpdateRate), u"1000");
  EXPECT_NE(page->GetDlgItem(static_cast<int>(CGeneralTabPage::kPassword))->GetStyle() & ES_PASSWORD, 0u)
      << "the password is masked";

  // A row of the table: the control, the text put into it, the start of the question expected, and
  // the text the control shows once the value has been reverted.
  struct Case {
    UINT control;
    std::u16string entered;
    std::u16string question;  // empty: accepted
    std::u16string shownAfterRevert;
  };
  // The longest name allowed has 256 characters, so one more "n" is refused below and the string
  // itself is accepted later. The name "OTHER" clashes with the group "Other", so names are
  // compared without regard to case.
  const std::u16string longest(256, u'n');
  const std::vector<Case> cases{
      {CGeneralTabPage::kName, u"OTHER", u"The log group name OTHER is already in use.\n\nRevert to last valid name?",
       u"Line"},
      {CGeneralTabPage::kName, longest + u"n", u"Names must not be empty", u"Line"},
      {CGeneralTabPage::kName, u"_hidden", u"Names must not be empty", u"Line"},
      {CGeneralTabPage::kDescription, std::u16string(4097, u'd'),
       u"Descriptions must be no more than 4096 characters.\n\nRevert to last valid description?", u""},
      {CGeneralTabPage::kUpdateRate, u"9", u"Update rate must fall between 10 and 99999 ms.", u"1000"},
      {CGeneralTabPage::kUpdateRate, u"100000", u"Update rate must fall between 10 and 99999 ms.", u"1000"},
      {CGeneralTabPage::kLoginTimeout, u"0", u"The data source login timeout must fall between 1 and 99999 S.", u"5"},
      {CGeneralTabPage::kLoginTimeout, u"100000", u"The data source login timeout must fall between 1 and 99999 S.",
       u"5"},
      {CGeneralTabPage::kUser, std::u16string(257, u'u'), u"Data source user names must be no more than 256", u""},
      {CGeneralTabPage::kPassword, std::u16string(257, u'p'), u"Data source passwords must be no more than 256", u""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.control);
    // Taken as a copy before the entry, so that the whole group can be compared after the refusal
    // and again after the revert, not just the field under test.
    const CConfigLogGroup before = line.Get();
    page->SetDlgItemText(static_cast<int>(test.control), test.entered.c_str());
    // The control is filled once but validated twice. No leaves the refused text in place, so the
    // second call asks again and gets Yes, which puts the last valid value back and lets
    // validation succeed.
    nx::ui::ScriptedMessageBoxes boxes{IDNO, IDYES};
    EXPECT_FALSE(window.ValidateActivePage()) << "No stays on the page";
    EXPECT_EQ(line.Get(), before) << "nothing of a refused value reaches the group";
    EXPECT_TRUE(window.ValidateActivePage()) << "Yes reverts";
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    // Compares just the start of the question, which lets the table above hold shortened texts.
    EXPECT_EQ(boxes.Boxes()[0].text.rfind(test.question, 0), 0u);
    EXPECT_EQ(text(test.control), test.shownAfterRevert);
    EXPECT_EQ(line.Get(), before);
  }

  // These run in order on the same group, so the values checked afterwards are the last ones
  // entered: the update rate goes to 10 and then to 99999.
  const std::vector<std::pair<UINT, std::u16string>> accepted{
      {CGeneralTabPage::kName, longest},
      {CGeneralTabPage::kUpdateRate, u"10"},
      {CGeneralTabPage::kUpdateRate, u"99999"},
      {CGeneralTabPage::kLoginTimeout, u"99999"},
      {CGeneralTabPage::kDescription, std::u16string(4096, u'd')}};
  // A script without answers, used to count the boxes: the check after the loop would find any
  // question that was asked.
  nx::ui::ScriptedMessageBoxes none;
  for (const auto& [control, entered] : accepted) {
    page->SetDlgItemText(static_cast<int>(control), entered.c_str());
    EXPECT_TRUE(window.ValidateActivePage());
  }
  EXPECT_TRUE(none.Boxes().empty());
  EXPECT_EQ(line.Get().Name, CString(longest.c_str()));
  EXPECT_EQ(line.Get().UpdateRateMS, 99999);
  EXPECT_EQ(line.Get().ConnectTimeoutS, 99999);
  EXPECT_EQ(line.Get().Description.GetLength(), 4096);

  // Enabled takes effect with the click, before any save.
  line.ClearModified();
  // The click toggles the box, so the check compares with the state before it and not with a fixed
  // value. ValidateActivePage is not called in between, which shows that the click alone changed
  // the group.
  const bool enabled = line.Get().EnabledAtRuntime;
  ASSERT_TRUE(nx::ui::user::Click(*page, static_cast<int>(CGeneralTabPage::kEnabled)));
  EXPECT_TRUE(line.IsModified());
  EXPECT_NE(line.Get().EnabledAtRuntime, enabled);
}

// Leaves a value of 9 ms, below the least rate of 10, on the General page and tries three ways
// past it: adding a group, selecting another one and applying. The same refused value stays on the
// page throughout, because every question is answered No.
TEST_F(MainWindowTest, APageThatRejectsItsInputKeepsTheSelectionAndStopsApply) {
  CMainWnd& window = Open({"Line", "Other"});
  CLogGroupView& tree = *window.GetLogGroupView();
  const HTREEITEM line = tree.GetTreeCtrl().GetRootItem();
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, line));
  // Setting the text does not check it; the value is looked at when something is about to leave or
  // save the page.
  window.GetTabView()->GetActivePage()->SetDlgItemText(static_cast<int>(CGeneralTabPage::kUpdateRate), u"9");

  // Add, the selection change and the click after it, Apply: each asks and is answered No.
  nx::ui::ScriptedMessageBoxes boxes{IDNO, IDNO, IDNO, IDNO};
  // The four questions come as one for Add, two for the click on the other group and one for
  // Apply, which is the total checked at the end.
  Command(window, CMainWnd::kAddLogGroupCommand);
  nx::ui::PumpMessages();
  EXPECT_EQ(applet.LogGroups().GetCount(), 2) << "Add waits for the page";
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, tree.GetTreeCtrl().GetNextSiblingItem(line)));
  EXPECT_EQ(tree.GetTreeCtrl().GetSelectedItem(), line) << "the previous group is selected again";
  EXPECT_EQ(window.GetTabView()->GetLogGroup(), applet.LogGroups().At(0));
  // Apply is disabled while the session is unmodified. Marking it modified makes the unchanged
  // file below the result of the page's refusal.
  applet.SetModified(true);
  const std::string before = folder.ReadAll("project.xml");
  Command(window, CMainWnd::kApplyCommand);
  EXPECT_EQ(folder.ReadAll("project.xml"), before) << "Apply waits for the page";
  EXPECT_TRUE(applet.IsModified());
  EXPECT_EQ(boxes.Boxes().size(), 4u);
}

// Sets up two kinds of remembered prompt states, refuses the reset once and then confirms it, and
// does the same kind of check for the event log, which is cleared without a question.
TEST_F(MainWindowTest, ResetCommandsClearThePromptStatesAndTheEventLog) {
  CMainWnd& window = Open({"Line"});
  nx::ui::WriteAppProfileInt(kInfoPromptSection, u"52140", 1);
  nx::ui::WriteAppProfileInt(u"Question Dialog", u"1", 1);
  {
    // The inner block ends this script before the next one is made, so each reset command is
    // answered by its own script.
    nx::ui::ScriptedMessageBoxes boxes{IDNO};
    Command(window, CMainWnd::kResetPromptsCommand);
    EXPECT_EQ(CInfoPromptDlg::IsPromptSuppressed(52140), 1) << "No keeps them";
  }
  nx::ui::ScriptedMessageBoxes boxes{IDYES};
  Command(window, CMainWnd::kResetPromptsCommand);
  EXPECT_EQ(CInfoPromptDlg::IsPromptSuppressed(52140), 0);
  // With 0 as the default, the check holds whether the reset deletes the entry or writes 0 into
  // it.
  EXPECT_EQ(nx::ui::GetAppProfileInt(u"Question Dialog", u"1", 0), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONQUESTION, static_cast<UINT>(MB_ICONQUESTION));

  // One event is enough to enable the command, and clearing the log disables it again.
  applet.AddEvent(u"Tablogger Configurator", u"one", 0);
  EXPECT_TRUE(nx::ui::IsCommandEnabled(window, CEventView::kResetCommand));
  Command(window, CEventView::kResetCommand);
  EXPECT_EQ(applet.Events().GetEventCount(), 0u);
  EXPECT_FALSE(nx::ui::IsCommandEnabled(window, CEventView::kResetCommand));
}

// The host stops the session on a thread of its own while the window's thread runs its loop:
// the window closes there as Exit closes it, without asking, and gives its owner back.
TEST_F(MainWindowTest, StopOnAnotherThreadClosesTheWindowOnItsOwnThread) {
  folder.WriteAll("project.xml", Configuration({"Line"}));
  ASSERT_EQ(applet.Initialize(folder.Wide("project.xml").c_str(), paths::FromOs(NX_TABLOGGER_SCHEMA).c_str(), 0), 1);
  // A modified session would raise the closing question if the window were closed by a user. No
  // script answers one here, in line with a stop that closes without asking.
  applet.SetModified(true);
  std::atomic<HWND> owner{nullptr};
  std::atomic<HWND> opened{nullptr};
  std::atomic<DWORD> windowThread{0};
  std::atomic<bool> stopped{false};
  // A window belongs to the thread that creates it and gets its messages there, so the thread
  // creates the owner, opens the window and runs the loop itself. The test's own thread plays the
  // host that stops the session.
  std::thread ui([&] {
    windowThread = GetCurrentThreadId();
    // The owner is a window of the same thread, as the host's main window is.
    nx::ui::testing::RecordingWindow ownerWindow;
    HWND ownerHandle = ownerWindow.m_hWnd;
    const CLSID server{};
    if (applet.OpenWindow(&ownerHandle, u"Test.Server", &server) == 1) {
      // The owner is stored before the window's handle. The test waits for the second, so once it
      // sees a handle the owner's is there to read as well.
      owner = ownerHandle;
      opened = applet.GetMainWindow()->m_hWnd;
    }
    // The loop does not end with the window but with the flag, so the owner window, a local of
    // this thread, still exists while the test checks that it was enabled again.
    nx::ui::RunMessageLoop([&] { return stopped.load(); });
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (opened.load() == nullptr && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const HWND window = opened.load();
  // EXPECT lets the test go on to the join at its end; destroying a std::thread that has not been
  // joined would end the process.
  EXPECT_NE(window, nullptr);
  EXPECT_FALSE(::IsWindowEnabled(owner.load()));

  const auto started = std::chrono::steady_clock::now();
  applet.Stop();
  // Finishing within the limit shows that the window's thread served the close, and that Stop did
  // not simply run out its wait.
  EXPECT_LT(std::chrono::steady_clock::now() - started,
            std::chrono::milliseconds(CTabloggerApplet::kWindowCloseLimitMs));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(applet.GetMainWindow(), nullptr);
  EXPECT_TRUE(::IsWindowEnabled(owner.load()));
  EXPECT_EQ(Stored(u"cx"), 1260) << "the placement was kept as on closing";
  EXPECT_TRUE(applet.IsModified()) << "the session's changes stay for the host to save";

  // The flag alone would not be noticed by a loop that is waiting for a message. The empty message
  // wakes it, it looks at the flag and returns, and the join can complete.
  stopped = true;
  PostThreadMessageW(windowThread.load(), WM_NULL, 0, 0);
  ui.join();
}

// A window thread that serves nothing while the session stops: the stop gives up after its
// limit and leaves the window and the session as they are; the window closes when its thread
// takes its messages again.
TEST_F(MainWindowTest, StopGivesUpOnAWindowThreadThatServesNothingAndTheWindowClosesLater) {
  folder.WriteAll("project.xml", Configuration({"Line"}));
  ASSERT_EQ(applet.Initialize(folder.Wide("project.xml").c_str(), paths::FromOs(NX_TABLOGGER_SCHEMA).c_str(), 0), 1);
  std::atomic<HWND> opened{nullptr};
  // While this is set, the window's thread sleeps and takes no messages, so a close sent to it
  // stays waiting.
  std::atomic<bool> busy{true};
  std::thread ui([&] {
    HWND noOwner = nullptr;
    const CLSID server{};
    if (applet.OpenWindow(&noOwner, u"Test.Server", &server) == 1) opened = applet.GetMainWindow()->m_hWnd;
    while (busy.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Runs until the window is gone, so the waiting close is served here. If the window never
    // opened, the handle is null, IsWindow is false and the loop has nothing to wait for.
    nx::ui::RunMessageLoop([&] { return !IsWindow(opened.load()); });
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (opened.load() == nullptr && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const HWND window = opened.load();
  ASSERT_NE(window, nullptr);

  const auto started = std::chrono::steady_clock::now();
  applet.Stop();
  const auto waited = std::chrono::steady_clock::now() - started;
  // The lower bound shows that Stop waited its full limit before it gave up, the upper one that it
  // did give up. The two extra seconds leave room for a slow machine.
  EXPECT_GE(waited, std::chrono::milliseconds(CTabloggerApplet::kWindowCloseLimitMs));
  EXPECT_LT(waited, std::chrono::milliseconds(CTabloggerApplet::kWindowCloseLimitMs + 2000));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(applet.Events().IsOpen()) << "the window still shows the event log";

  // Releases the thread, which then closes the window. The join returns after the loop has seen
  // the window gone, so the checks after it need no waiting of their own.
  busy = false;
  ui.join();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Stored(u"cx"), 1260) << "it closed as on Exit";
}

// The session stops while the window asks its closing question: the box's loop serves the
// close, and the answer then given applies nothing to the stopped session.
TEST_F(MainWindowTest, AStopServedWhileTheClosingQuestionIsUpEndsTheClose) {
  folder.WriteAll("project.xml", Configuration({"Line"}));
  ASSERT_EQ(applet.Initialize(folder.Wide("project.xml").c_str(), paths::FromOs(NX_TABLOGGER_SCHEMA).c_str(), 0), 1);
  applet.SetModified(true);
  const std::string before = folder.ReadAll("project.xml");
  std::atomic<HWND> opened{nullptr};
  std::atomic<bool> asking{false};
  std::atomic<bool> done{false};
  std::atomic<DWORD> windowThread{0};
  // Stands in for the message box and runs on the window's thread. It keeps pumping messages as a
  // real box does, until the window is destroyed by the stop or five seconds have passed, and then
  // answers Yes, which would normally save the changes. The earlier answerer is kept, to be put
  // back at the end.
  const nx::ui::MessageBoxAnswerer previous = nx::ui::SetMessageBoxAnswerer([&](const nx::ui::MessageBoxRequest&) {
    asking = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (IsWindow(opened.load()) && std::chrono::steady_clock::now() < until) {
      nx::ui::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return IDYES;
  });
  std::thread ui([&] {
    windowThread = GetCurrentThreadId();
    HWND noOwner = nullptr;
    const CLSID server{};
    if (applet.OpenWindow(&noOwner, u"Test.Server", &server) == 1) opened = applet.GetMainWindow()->m_hWnd;
    // The handle is stored before the close is posted, because the answerer waits on that handle
    // and would return at once if it were still null. Posting lets the question come up from
    // inside the message loop.
    PostMessageW(opened.load(), WM_CLOSE, 0, 0);
    nx::ui::RunMessageLoop([&] { return done.load(); });
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!asking.load() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(asking.load());
  // Called after the question is known to be up, so the stop surely falls into the time the box is
  // open. When it returns, the window must be gone.
  applet.Stop();
  EXPECT_FALSE(IsWindow(opened.load()));
  done = true;
  PostThreadMessageW(windowThread.load(), WM_NULL, 0, 0);
  ui.join();
  // Put back after the join: the lambda refers to locals of this test, and the other thread may
  // call it until it has ended.
  nx::ui::SetMessageBoxAnswerer(previous);
  // The session was modified and the answer was Yes, so a changed file would mean that the late
  // answer had still been applied.
  EXPECT_EQ(folder.ReadAll("project.xml"), before) << "Yes came after the stop";
}

// The host reloads the session while the window shows it (a load, or the configuration file
// moved to a new name): the window closes first, so that no view keeps a group the reload
// replaces, and the edits of the session go to the new file.
TEST_F(MainWindowTest, ReloadingTheSessionClosesTheWindowThatShowsItsGroups) {
  // Covers two ways a host replaces the session's groups under an open window: a change of the
  // file's name and a load of another file. In both, a group is selected first, so the views hold
  // one that is about to be replaced.
  CMainWnd& window = Open({"Line", "Tank"});
  window.GetLogGroupView()->SelectLogGroup(applet.LogGroups().At(1));
  Command(window, CMainWnd::kAddLogGroupCommand);
  nx::ui::PumpMessages();

  applet.OnConfigFileChange(folder.Wide("moved.xml").c_str(), 1);
  nx::ui::PumpMessages();
  EXPECT_EQ(applet.GetMainWindow(), nullptr);
  // The three groups are the two that were loaded and the one added without Apply. The unsaved
  // group must be in the new file, which shows that the edits moved along with the name.
  ASSERT_EQ(applet.LogGroups().GetCount(), 3);
  EXPECT_NE(folder.ReadAll("moved.xml").find("Untitled"), std::string::npos);

  CMainWnd& again = Open({"Other"});
  again.GetLogGroupView()->SelectLogGroup(applet.LogGroups().At(0));
  // The session shown now has the single group "Other". The load brings in the three groups
  // written to moved.xml above, so the count also proves that the new file was read.
  EXPECT_EQ(applet.Load(folder.Wide("moved.xml").c_str()), 1);
  nx::ui::PumpMessages();
  EXPECT_EQ(applet.GetMainWindow(), nullptr);
  EXPECT_EQ(applet.LogGroups().GetCount(), 3);
}

namespace pages {

std::u16string TabText(CTabCtrl& tabs, int index) {
  // The buffer holds 63 characters and the terminator; a longer caption would come back cut. It
  // starts out zeroed, so an index without a tab gives an empty string.
  WCHAR text[64] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(std::size(text));
  tabs.GetItem(index, &item);
  return text;
}

// Copies the first columns of a list as text, one inner vector for each row from top to bottom, so
// that a test can compare a whole list in one expectation. An empty list gives no rows.
std::vector<std::vector<std::u16string>> Rows(CListCtrl& list, int columns) {
  std::vector<std::vector<std::u16string>> rows;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    rows.emplace_back();
    for (int column = 0; column < columns; ++column) {
      rows.back().emplace_back(static_cast<const WCHAR*>(list.GetItemText(row, column)));
    }
  }
  return rows;
}

// Searching from -1 includes row 0. The result is the first selected row, or -1 if there is none.
int Selected(CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

}  // namespace pages

// Walks through the life of the pages: none at first, three once a group is shown, kept when
// another group is selected, and removed when no group is shown.
TEST_F(MainWindowTest, TheTabViewShowsThreePagesAndAPageThatRejectsItsInputKeepsItsTab) {
  CMainWnd& window = Open({"Line", "Other"});
  CLogGroupView& tree = *window.GetLogGroupView();
  CTabView& view = *window.GetTabView();
  EXPECT_EQ(view.GetPageCount(), 0) << "no pages before a group is shown";
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, tree.GetTreeCtrl().GetRootItem()));
  CTabCtrl& tabs = view.GetTabCtrl();
  ASSERT_EQ(tabs.GetItemCount(), 3);
  EXPECT_EQ(pages::TabText(tabs, 0), u"General");
  EXPECT_EQ(pages::TabText(tabs, 1), u"Data Map");
  EXPECT_EQ(pages::TabText(tabs, 2), u"Triggers");
  ASSERT_EQ(view.GetActivePageIndex(), 0);
  EXPECT_TRUE(view.GetPage(0)->IsWindowVisible());
  EXPECT_FALSE(view.GetPage(2)->IsWindowVisible());

  // An update rate out of its limits: No keeps the General tab, Yes reverts and goes on.
  view.GetPage(0)->SetDlgItemText(static_cast<int>(CGeneralTabPage::kUpdateRate), u"9");
  {
    // The same click is made twice. The tab control has already moved its own selection when the
    // page refuses, so after No the view has to set it back; after Yes the click goes through to
    // tab 2.
    nx::ui::ScriptedMessageBoxes boxes{IDNO, IDYES};
    ASSERT_TRUE(nx::ui::user::ClickTab(tabs.m_hWnd, 2));
    EXPECT_EQ(view.GetActivePageIndex(), 0);
    EXPECT_EQ(tabs.GetCurSel(), 0) << "the tab goes back to the page on display";
    EXPECT_TRUE(view.GetPage(0)->IsWindowVisible());
    ASSERT_TRUE(nx::ui::user::ClickTab(tabs.m_hWnd, 2));
    EXPECT_EQ(boxes.Boxes().size(), 2u);
  }
  EXPECT_EQ(view.GetActivePageIndex(), 2);
  EXPECT_TRUE(view.GetPage(2)->IsWindowVisible());
  EXPECT_FALSE(view.GetPage(0)->IsWindowVisible());
  // The entered 9 was reverted, not saved, on the way to the other tab.
  EXPECT_EQ(applet.LogGroups().At(0)->Get().UpdateRateMS, 1000);

  // The Tab key's hand-over: to the next page, and from the last one to the tree.
  ASSERT_TRUE(view.SetActivePage(1));
  // Starts on page 1, so the first message leads to page 2. Sent again on the last page, the
  // message leaves the page as it is and the focus goes to the tree.
  view.SendMessage(CMainWnd::kFocusTreeMessage);
  EXPECT_EQ(view.GetActivePageIndex(), 2);
  view.SendMessage(CMainWnd::kFocusTreeMessage);
  nx::ui::PumpMessages();
  EXPECT_EQ(view.GetActivePageIndex(), 2);
  EXPECT_EQ(::GetFocus(), tree.m_hWnd);

  // Another group keeps the pages and the page on display; no group removes them.
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd,
                                          tree.GetTreeCtrl().GetNextSiblingItem(tree.GetTreeCtrl().GetRootItem())));
  EXPECT_EQ(view.GetPageCount(), 3);
  EXPECT_EQ(view.GetLogGroup(), applet.LogGroups().At(1));
  EXPECT_TRUE(window.ShowLogGroupPages(nullptr, false));
  EXPECT_EQ(view.GetPageCount(), 0);
  EXPECT_EQ(tabs.GetItemCount(), 0);
}

TEST_F(MainWindowTest, TheTriggersPageListsTheTriggersNamesNewOnesAndKeepsTheLast) {
  // Written before the window opens, because the page reads its column widths when it is created.
  // Just column 0 gets a value, so column 1 shows its default.
  nx::ui::WriteAppProfileInt(CTriggerTabPage::kSection, u"0", -5);
  CMainWnd& window = Open({"Line"});
  CLogGroupObj& line = *applet.LogGroups().At(0);
  // The four triggers differ in what the last column of the list is derived from: always active, a
  // schedule, a start expression alone, and start and stop expressions. Each of the last two is a
  // copy of the one before with one part added.
  CConfigTrigger always;
  always.Name = u"A";
  always.Description = u"all day";
  CConfigTrigger absolute;
  absolute.Name = u"B";
  absolute.AlwaysActive = false;
  absolute.LogOnIntervalMS = 500;
  absolute.LogOnEvent = false;
  CConfigTrigger startOnly = absolute;
  startOnly.Name = u"C";
  startOnly.Expressions.emplace_back();
  startOnly.Expressions.back().Start.ItemID = u"Run";
  CConfigTrigger startAndStop = startOnly;
  startAndStop.Name = u"D";
  startAndStop.Expressions.back().Stop.ItemID = u"Halt";
  for (const CConfigTrigger* trigger : {&always, &absolute, &startOnly, &startAndStop}) {
    line.Triggers().Add(new CTriggerObj(*trigger));
  }
  // Adding the triggers marked the group as modified. Clearing that lets the later checks see what
  // the page itself changes, first that showing the list changes nothing.
  line.ClearModified();
  auto& page = ShowPage<CTriggerTabPage>(window, 2);
  CListCtrl& list = page.GetList();
  using Row = std::vector<std::u16string>;
  EXPECT_EQ(pages::Rows(list, CTriggerTabPage::kColumnCount),
            (std::vector<Row>{{u"A", u"all day", u"No", u"Yes", u"Always Triggered"},
                              {u"B", u"", u"500", u"No", u"Absolute"},
                              {u"C", u"", u"500", u"No", u"Start expression only"},
                              {u"D", u"", u"500", u"No", u"Start and stop expressions defined"}}));
  CRect client;
  list.GetClientRect(&client);
  EXPECT_EQ(list.GetColumnWidth(0), client.Width() / 8) << "a negative stored width falls back";
  EXPECT_EQ(list.GetColumnWidth(1), client.Width() / 4);
  EXPECT_EQ(pages::Selected(list), 0) << "showing the page selects the first row";
  EXPECT_FALSE(line.IsModified());

  // Delete selects the row now at the same place, else the last one; the last trigger stays.
  ASSERT_TRUE(nx::ui::user::ClickListItem(list.m_hWnd, 1));
  // Traced over the rows A, B, C, D: deleting row 1 leaves A, C, D with C selected at 1; deleting
  // row 2 leaves A, C with the selection moved back to 1; deleting that leaves A alone, and the
  // button is disabled.
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CTriggerTabPage::kDelete)));
  EXPECT_EQ(line.Triggers().FindKey(u"B"), nullptr);
  EXPECT_TRUE(line.IsModified());
  EXPECT_EQ(pages::Selected(list), 1);
  ASSERT_TRUE(nx::ui::user::ClickListItem(list.m_hWnd, 2));
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CTriggerTabPage::kDelete)));
  EXPECT_EQ(pages::Selected(list), 1) << "the new last row";
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CTriggerTabPage::kDelete)));
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_FALSE(page.GetDlgItem(static_cast<int>(CTriggerTabPage::kDelete))->IsWindowEnabled());
  EXPECT_TRUE(page.GetDlgItem(static_cast<int>(CTriggerTabPage::kModify))->IsWindowEnabled());
  {
    nx::ui::ScriptedMessageBoxes boxes{IDOK};
    // The button is disabled, so the command is sent to the page directly. The handler has to
    // refuse by itself, since the disabled button is not what protects the last trigger.
    page.SendMessage(WM_COMMAND, CTriggerTabPage::kDelete, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              u"Log groups require that at least one trigger must be configured. You can not "
              u"delete the last trigger. ");
  }
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(line.Triggers().GetCount(), 1);

  // New triggers are named after the last candidate with the counter appended.
  line.Triggers().Delete(line.Triggers().At(0));
  // Each name is added before the next is asked for. "Untitled" is taken, so 0 is appended;
  // "Untitled0" is taken too, so 1 is appended to that and not to the plain name, giving
  // "Untitled01" and then "Untitled012". The group has no triggers at first, as the last one was
  // deleted through the object, past the page's check.
  for (const char16_t* expected : {u"Untitled", u"Untitled0", u"Untitled01", u"Untitled012"}) {
    const CString name = CTriggerTabPage::UniqueTriggerName(line);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(name)), expected);
    CConfigTrigger named;
    named.Name = name;
    line.Triggers().Add(new CTriggerObj(named));
  }

  // The controls follow the page's width, and stay where they are when it is too narrow.
  const auto placeOf = [&page](UINT id) {
    CRect rect;
    page.GetDlgItem(static_cast<int>(id))->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates; converting them to the page's own makes the edges
    // comparable with the width set by MoveWindow.
    page.ScreenToClient(&rect);
    return rect;
  };
  page.MoveWindow(0, 0, 600, 400);
  // At a width of 600 the frame ends 10 short of the page and the list and Delete 20 short of it.
  // The buttons are placed from the right: Delete covers 510 to 580, so Modify ends at 490.
  EXPECT_EQ(placeOf(CTriggerTabPage::kGroupBox).right, 590);
  EXPECT_EQ(placeOf(CTriggerTabPage::kList).right, 580);
  EXPECT_EQ(placeOf(CTriggerTabPage::kDelete).right, 580);
  EXPECT_EQ(placeOf(CTriggerTabPage::kModify).right, placeOf(CTriggerTabPage::kDelete).left - 20);
  EXPECT_EQ(placeOf(CTriggerTabPage::kAdd).right, placeOf(CTriggerTabPage::kModify).left - 20);
  EXPECT_EQ(placeOf(CTriggerTabPage::kDelete).Width(), 70) << "the buttons keep their sizes";
  const CRect wide = placeOf(CTriggerTabPage::kAdd);
  // 150 is too narrow for the row of buttons, so everything stays where the width of 600 had put
  // it, the frame included.
  page.MoveWindow(0, 0, 150, 400);
  EXPECT_EQ(placeOf(CTriggerTabPage::kAdd), wide);
  EXPECT_EQ(placeOf(CTriggerTabPage::kGroupBox).right, 590);

  // The column widths are kept when the page goes.
  list.SetColumnWidth(2, 77);
  // Showing no group destroys the pages, and that is when the widths are written, each under the
  // number of its column.
  EXPECT_TRUE(window.ShowLogGroupPages(nullptr, false));
  EXPECT_EQ(nx::ui::GetAppProfileInt(CTriggerTabPage::kSection, u"2", -1), 77);
}

// Fills the group through its object before the page is shown, then checks the list, the caption
// and the controls, and at the end what validation writes back into the group.
TEST_F(MainWindowTest, TheDataMapPageListsTheItemsAndChecksTheTableName) {
  CMainWnd& window = Open({"Line"});
  CLogGroupObj& line = *applet.LogGroups().At(0);
  for (const char16_t* id : {u"Sim.Ramp", u"Sim.Sine"}) {
    CConfigLogItem item;
    item.ItemID = id;
    item.AccessPath = u"Path";
    item.DataType = 5;
    line.AddItem(item, DBMS_UNKNOWN);
  }
  // Get is used here to take a copy, so the new table name reaches the group through Assign. The
  // other tests change a group's settings in the same way.
  CConfigLogGroup named = line.Get();
  named.TableName = u"Log";
  line.Assign(named);
  line.ClearModified();
  auto& page = ShowPage<CItemTabPage>(window, 1);
  using Row = std::vector<std::u16string>;
  EXPECT_EQ(pages::Rows(page.GetList(), CItemTabPage::kColumnCount),
            (std::vector<Row>{{u"Sim.Ramp", u"Path", u"Double"}, {u"Sim.Sine", u"Path", u"Double"}}));
  const auto text = [&](UINT id) {
    CString value;
    page.GetDlgItemText(static_cast<int>(id), value);
    return std::u16string(static_cast<const WCHAR*>(value));
  };
  EXPECT_EQ(text(CItemTabPage::kItemGroup), u"&Server Item List (group update rate is 1000ms, 2 items defined)");
  EXPECT_EQ(text(CItemTabPage::kTableName), u"Log");
  EXPECT_TRUE(page.GetDlgItem(static_cast<int>(CItemTabPage::kMapFields))->IsWindowEnabled());
  EXPECT_EQ(pages::Selected(page.GetList()), 0) << "showing the page selects the first row";
  EXPECT_TRUE(page.GetDlgItem(static_cast<int>(CItemTabPage::kModify))->IsWindowEnabled());
  EXPECT_FALSE(line.IsModified());

  // The two limits of the table name: empty, and one character more than the 256 allowed.
  struct Case {
    std::u16string entered;
    const char16_t* question;
  };
  const Case cases[] = {
      {u"", u"The table name is currently empty."},
      {std::u16string(257, u't'), u"The maximum table name length of 256 characters has been exceeded."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.entered.size());
    page.SetDlgItemText(static_cast<int>(CItemTabPage::kTableName), test.entered.c_str());
    nx::ui::ScriptedMessageBoxes boxes{IDNO, IDYES};
    EXPECT_FALSE(window.ValidateActivePage()) << "No stays on the page";
    const HWND combo = page.GetDlgItem(static_cast<int>(CItemTabPage::kTableName))->m_hWnd;
    // The focus of a combo box with an edit field is usually on its inner edit window, so a child
    // of the combo counts as well.
    EXPECT_TRUE(::GetFocus() == combo || ::IsChild(combo, ::GetFocus())) << "the combo has the focus";
    EXPECT_TRUE(window.ValidateActivePage()) << "Yes reverts";
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind(test.question, 0), 0u);
    EXPECT_EQ(text(CItemTabPage::kTableName), u"Log");
    EXPECT_EQ(line.Get().TableName, u"Log");
  }

  // A new name is taken as typed, and in upper case for an Oracle data source.
  page.SetDlgItemText(static_cast<int>(CItemTabPage::kTableName), u"history");
  // The group is still on "first", an SQLite source, so the name keeps its lower case.
  EXPECT_TRUE(window.ValidateActivePage());
  EXPECT_EQ(line.Get().TableName, u"history");
  CConfigLogGroup oracle = line.Get();
  // The source "orcl" names Oracle as its driver in the test's ini file. The database type is
  // looked up for the group's current source, so the change of source is enough to alter how the
  // next name is saved.
  oracle.DataSource = u"orcl";
  line.Assign(oracle);
  page.SetDlgItemText(static_cast<int>(CItemTabPage::kTableName), u"Trend");
  EXPECT_TRUE(window.ValidateActivePage());
  EXPECT_EQ(line.Get().TableName, u"TREND");

  // The table mode goes into the group.
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CItemTabPage::kNewTableOnce)));
  // The click sets just the button on the page; the group takes the mode when the page is
  // validated.
  EXPECT_TRUE(window.ValidateActivePage());
  EXPECT_EQ(line.Get().AutoGenerateTable, kCreateTableOnce);
}

TEST_F(MainWindowTest, TheDataMapPageAddsChosenItemsRefusingDuplicatesDeletesAndSwitchesTheFormat) {
  CMainWnd& window = Open({"Line"});
  CLogGroupObj& line = *applet.LogGroups().At(0);
  // Starts in the narrow format, since the last part of the test switches to the wide one and
  // needs something to switch from.
  line.SetTableFormat(TableFormat::Narrow, DBMS_UNKNOWN);
  CConfigLogItem held;
  held.ItemID = u"Sim.Ramp";
  line.AddItem(held, DBMS_UNKNOWN);
  line.ClearModified();
  auto& page = ShowPage<CItemTabPage>(window, 1);

  // Three chosen items, one of them held already under another case.
  CBrowseNode ramp(u"Ramp", CBrowseNode::kItem, u"SIM.RAMP\n5");
  CBrowseNode sine(u"Sine", CBrowseNode::kItem, u"Sim.Sine\n5");
  CBrowseNode count(u"Count", CBrowseNode::kItem, u"Sim.Count\n3");
  // The message carries the address of this vector, and the vector holds pointers to the nodes
  // above. All of them stay alive until the work has been pumped below.
  const std::vector<CBrowseNode*> chosen{&ramp, &sine, &count};
  std::u16string prompt;
  {
    nx::ui::ScriptedDialogs dialogs{Acknowledge(prompt)};
    page.SendMessage(CItemTabPage::kAddNodesMessage, reinterpret_cast<WPARAM>(&chosen));
    // Pumped while the script still exists, so a prompt raised by posted work finds its answer.
    nx::ui::PumpMessages();
  }
  EXPECT_EQ(prompt, u"Rejected 1 duplicate items.");
  // One item was held and three were chosen. "SIM.RAMP" counts as the held "Sim.Ramp", since item
  // IDs are compared without regard to case, so two are added.
  ASSERT_EQ(line.Items().GetCount(), 3);
  EXPECT_EQ(page.GetList().GetItemCount(), 3);
  EXPECT_NE(line.Items().FindKey(u"Sim.Count"), nullptr);
  EXPECT_EQ(line.Items().FindKey(u"Sim.Count")->Get().UpdateRateMS, 1000) << "the group's update rate";
  EXPECT_TRUE(line.IsModified());

  // Deleting the last row selects the new last row.
  CListCtrl& list = page.GetList();
  ASSERT_TRUE(nx::ui::user::ClickListItem(list.m_hWnd, 2));
  ASSERT_TRUE(page.GetDlgItem(static_cast<int>(CItemTabPage::kDelete))->IsWindowEnabled());
  // The item ID is read from the row before it is deleted, so the test does not rely on where the
  // new items were placed in the list.
  const CString deleted = list.GetItemText(2, 0);
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CItemTabPage::kDelete)));
  EXPECT_EQ(line.Items().FindKey(deleted), nullptr);
  EXPECT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(pages::Selected(list), 1);

  // Narrow to wide: No keeps the narrow button and the data map, Yes rebuilds it wide.
  ASSERT_TRUE(line.IsNarrow());
  // Kept for comparison, because refusing the switch must leave the data map as it was. The button
  // has already changed with the click, so the page also has to check the narrow one again.
  const CConfigLogGroup before = line.Get();
  {
    nx::ui::ScriptedMessageBoxes boxes{IDNO};
    ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CItemTabPage::kWide)));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind(u"You have chosen to switch table formats.", 0), 0u);
  }
  EXPECT_TRUE(page.IsDlgButtonChecked(static_cast<int>(CItemTabPage::kNarrow)));
  EXPECT_FALSE(page.IsDlgButtonChecked(static_cast<int>(CItemTabPage::kWide)));
  EXPECT_EQ(line.Get().TableAliases, before.TableAliases);
  {
    nx::ui::ScriptedMessageBoxes boxes{IDYES};
    ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CItemTabPage::kWide)));
  }
  EXPECT_FALSE(line.IsNarrow());
  // A narrow table needs one alias for all items, a wide one an alias for every item. Two items
  // are left after the deletion, so there are two aliases.
  EXPECT_EQ(line.Aliases().GetCount(), 2) << "one alias per item";
}

// Validates the same incomplete group twice. For an existing table the page can do no more than
// say that the links are missing; for a table the logger creates, it fills in the columns and
// reports what it adjusted.
TEST_F(MainWindowTest, SavingTheDataMapPageRebuildsTheMapForANewTableModeAndSaysWhatIsMissing) {
  CMainWnd& window = Open({"Line"});
  CLogGroupObj& line = *applet.LogGroups().At(0);
  line.SetTableFormat(TableFormat::Narrow, DBMS_UNKNOWN);
  CConfigLogItem item;
  // An item ID of 70 characters is longer than the default name column, so the column has to grow.
  // The length appears again in the prompt and in the alias.
  item.ItemID = std::u16string(70, u'n').c_str();
  line.AddItem(item, DBMS_UNKNOWN);
  CConfigLogGroup named = line.Get();
  named.TableName = u"Log";
  line.Assign(named);
  auto& page = ShowPage<CItemTabPage>(window, 1);
  ASSERT_FALSE(line.IsDataMapComplete()) << "an existing table's columns are the user's to map";

  std::u16string prompt;
  {
    nx::ui::ScriptedDialogs dialogs{Acknowledge(prompt)};
    // Validation succeeds although the map is incomplete: the prompt informs, and the user can
    // leave the page.
    EXPECT_TRUE(window.ValidateActivePage());
    EXPECT_EQ(dialogs.Shown().size(), 1u);
  }
  EXPECT_EQ(prompt.rfind(u"You have not yet configured the links between your process items", 0), 0u);

  // A table made once: its default narrow columns, the name column as long as the longest
  // item ID.
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CItemTabPage::kNewTableOnce)));
  {
    nx::ui::ScriptedDialogs dialogs{Acknowledge(prompt)};
    EXPECT_TRUE(window.ValidateActivePage());
    EXPECT_EQ(dialogs.Shown().size(), 1u);
  }
  EXPECT_NE(prompt.find(u"has been expanded to [70]"), std::u16string::npos)
      << std::string(prompt.begin(), prompt.end());
  EXPECT_EQ(line.Get().AutoGenerateTable, kCreateTableOnce);
  EXPECT_TRUE(line.IsDataMapComplete());
  // In the narrow format the columns are shared by all items and stand under this one key. The
  // access by at throws if the key is missing, which fails the test instead of adding an empty
  // alias.
  const CConfigTableAlias alias = line.Get().TableAliases.at(kInternalAliasKey);
  EXPECT_EQ(alias.Name.ColumnHeader, u"_NAME");
  EXPECT_EQ(alias.Name.Length, 70);
}

namespace pages {

std::u16string Caption(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return static_cast<const WCHAR*>(text);
}

// Fills the server item dialog and presses OK; a refused item ID keeps the dialog open, so
// it is cancelled then.
nx::ui::ModalDriver EnterItem(std::u16string id, std::u16string path, int typeRow, std::u16string* caption) {
  // The lambda copies its arguments, because it runs after this function has returned. The caption
  // goes through a pointer, so the caller's string must live until the dialog has been shown.
  return [=](CWnd& dialog) {
    *caption = Caption(dialog);
    EXPECT_TRUE(nx::ui::user::ReplaceText(dialog, CServerItemDlg::kItemId, id));
    EXPECT_TRUE(nx::ui::user::ReplaceText(dialog, CServerItemDlg::kAccessPath, path));
    EXPECT_TRUE(nx::ui::user::ChooseItem(dialog, CServerItemDlg::kDataType, typeRow));
    EXPECT_TRUE(nx::ui::user::Click(dialog, IDOK));
    // After an accepted entry the dialog is hidden and there is nothing left to press. If the item
    // ID was refused it is still visible, and without the Cancel its modal loop would go on.
    if (dialog.IsWindowVisible()) {
      EXPECT_TRUE(nx::ui::user::Click(dialog, IDCANCEL));
    }
  };
}

}  // namespace pages

TEST_F(MainWindowTest, TheDataMapPageAddsAndModifiesItemsThroughTheServerItemDialog) {
  CMainWnd& window = Open({"Line"});
  CLogGroupObj& line = *applet.LogGroups().At(0);
  auto& page = ShowPage<CItemTabPage>(window, 1);
  CListCtrl& list = page.GetList();
  using Row = std::vector<std::u16string>;
  // Rows of the type list in the dialog, not type codes: choosing row 9 stores the data type 5, as
  // checked below.
  constexpr int kDouble = 9;
  constexpr int kLong = 6;
  std::u16string caption;
  {
    // One driver for each of the three clicks on Add, used in order. The second enters the first
    // item ID in capitals and is refused, so the list ends with two items.
    nx::ui::ScriptedDialogs dialogs{pages::EnterItem(u"Sim.Ramp", u"", kDouble, &caption),
                                    pages::EnterItem(u"SIM.RAMP", u"", kLong, &caption),
                                    pages::EnterItem(u"Sim.Sine", u"P", kLong, &caption)};
    nx::ui::ScriptedMessageBoxes boxes{IDOK};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CItemTabPage::kAdd)));
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the second item ID is held already";
    EXPECT_EQ(boxes.Boxes()[0].text, u"Item already exists. Please select an unique item ID.");
  }
  EXPECT_EQ(caption, u"Add Server Item");
  EXPECT_EQ(pages::Rows(list, CItemTabPage::kColumnCount),
            (std::vector<Row>{{u"Sim.Ramp", u"", u"Double"}, {u"Sim.Sine", u"P", u"Long"}}));
  EXPECT_TRUE(line.IsModified());
  EXPECT_EQ(line.Items().FindKey(u"Sim.Ramp")->Get().DataType, 5);

  // Modify shows the item and puts it back at the end with the group's update rate; keeping
  // its own item ID is no duplicate.
  std::u16string shownId;
  const auto modify = [&](std::u16string id) {
    // Notes the item ID the dialog came up with and then hands over to EnterItem. The new ID is
    // captured by copy, since it is a parameter of the outer lambda and would be gone when the
    // dialog opens.
    return [&shownId, &caption, id](CWnd& dialog) {
      CString text;
      dialog.GetDlgItemText(static_cast<int>(CServerItemDlg::kItemId), text);
      shownId = static_cast<const WCHAR*>(text);
      pages::EnterItem(id, u"Q", kDouble, &caption)(dialog);
    };
  };
  {
    // The first edit gives the item a new ID, the second keeps the one it has. The empty box
    // script then shows that an item is not compared with itself when duplicates are looked for.
    nx::ui::ScriptedDialogs dialogs{modify(u"Sim.Count"), modify(u"Sim.Sine")};
    nx::ui::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(nx::ui::user::ClickListItem(list.m_hWnd, 0));
    ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CItemTabPage::kModify)));
    EXPECT_EQ(shownId, u"Sim.Ramp");
    EXPECT_EQ(caption, u"Modify Server Item");
    ASSERT_TRUE(nx::ui::user::DoubleClickListItem(list.m_hWnd, 1)) << "the list follows the group's item order";
    EXPECT_EQ(shownId, u"Sim.Sine");
    EXPECT_TRUE(boxes.Boxes().empty());
  }
  EXPECT_EQ(pages::Rows(list, CItemTabPage::kColumnCount),
            (std::vector<Row>{{u"Sim.Count", u"Q", u"Double"}, {u"Sim.Sine", u"Q", u"Double"}}));
  EXPECT_EQ(line.Items().FindKey(u"Sim.Ramp"), nullptr);
  EXPECT_EQ(line.Items().FindKey(u"Sim.Count")->Get().UpdateRateMS, 1000);

  // A double click off the rows adds.
  nx::ui::ScriptedDialogs dialogs;
  // Row -1 stands for a double click on the empty part of the list. The script has no driver for
  // the dialog, so the test checks that it was shown and that no item came of it.
  ASSERT_TRUE(nx::ui::user::DoubleClickListItem(list.m_hWnd, -1));
  EXPECT_EQ(dialogs.Shown(), (std::vector<std::u16string>{u"Add Server Item"}));
  EXPECT_EQ(list.GetItemCount(), 2);
}

// Opens the list of the table name combo for three states of the group: no data source, a typed
// name that is among the tables, and one that is not.
TEST_F(MainWindowTest, TheTableNameListOpensWithTheDataSourcesTables) {
  CMainWnd& window = Open({"Line"});
  CLogGroupObj& line = *applet.LogGroups().At(0);
  auto& page = ShowPage<CItemTabPage>(window, 1);
  auto* combo = page.GetDlgItemAs<CComboBox>(static_cast<int>(CItemTabPage::kTableName));
  ASSERT_NE(combo, nullptr);
  struct Case {
    const char16_t* dataSource;
    const char16_t* typed;
    std::vector<std::u16string> listed;
    const char16_t* text;
    const char16_t* error;  // the start of the message box's text; null: none
  };
  // What happens to the typed text depends on the tables found. "beta" is listed and stays,
  // "gamma" is not and gives way to the first entry, "alpha". If the tables cannot be read, the
  // text is left alone and a box gives the reason.
  const Case cases[] = {
      {u"", u"beta", {}, u"beta", u"Get table names error A DSN has not been selected."},
      {u"tables", u"beta", {u"alpha", u"beta"}, u"beta", nullptr},
      {u"tables", u"gamma", {u"alpha", u"beta"}, u"alpha", nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.typed, test.typed + std::char_traits<char16_t>::length(test.typed)));
    CConfigLogGroup value = line.Get();
    value.DataSource = test.dataSource;
    line.Assign(value);
    // Empties the list from the previous case, so that the entries counted below were all filled
    // in by this opening.
    combo->ResetContent();
    combo->SetWindowText(test.typed);
    nx::ui::ScriptedMessageBoxes boxes{IDOK};
    ASSERT_TRUE(nx::ui::user::DropDown(page, static_cast<int>(CItemTabPage::kTableName)));
    combo->SendMessage(CB_SHOWDROPDOWN, FALSE);  // as the next click elsewhere does
    std::vector<std::u16string> listed;
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString item;
      combo->GetLBText(i, item);
      listed.emplace_back(static_cast<const WCHAR*>(item));
    }
    EXPECT_EQ(listed, test.listed);
    EXPECT_EQ(pages::Caption(*combo), test.text);
    ASSERT_EQ(boxes.Boxes().size(), test.error != nullptr ? 1u : 0u);
    if (test.error != nullptr) {
      EXPECT_EQ(boxes.Boxes()[0].text, test.error);
    }
  }
}

namespace pages {

// A row of the field map has the item's field on the left and the column linked to it, or an empty
// text, on the right.
std::vector<std::vector<std::u16string>> MapRows(CFieldMapPage& map) { return Rows(map.GetMapList(), 2); }

bool Enabled(const CWnd& dialog, UINT id) {
  return dialog.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE;
}

// The row of the column list that shows the column.
int ColumnRow(CFieldMapPage& map, const char16_t* name) {
  // Compares the name exactly and gives -1 when no row has it. The tests ask anew before each use,
  // because changing a column can move the rows.
  CListCtrl& list = map.GetColumnList();
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (list.GetItemText(row, 0) == name) return row;
  }
  return -1;
}

}  // namespace pages

// Drives the dialog as a user would through linking, clearing and renaming, and checks the aliases
// of the group after OK. The columns can be renamed because the logger creates this table itself.
TEST_F(MainWindowTest, TheFieldMapLinksClearsAndRenamesTheColumnsOfAGeneratedWideTable) {
  CMainWnd& window = Open({"Line"});
  CLogGroupObj& line = *applet.LogGroups().At(0);
  CConfigLogGroup value = line.Get();
  value.TableName = u"Log";
  value.AutoGenerateTable = kCreateTableOnce;
  line.Assign(value);
  for (const char16_t* id : {u"A", u"B", u"C"}) {
    CConfigLogItem item;
    item.ItemID = id;
    item.DataType = 5;
    line.AddItem(item, DBMS_UNKNOWN);
  }
  // The format is set after the items have been added, so the map is built for all three of them.
  // Every item gets a column of its own for the value, the quality and the time stamp, named after
  // the item.
  line.SetTableFormat(TableFormat::Wide, DBMS_UNKNOWN);
  line.ClearModified();
  auto& page = ShowPage<CItemTabPage>(window, 1);
  using Rows = std::vector<std::vector<std::u16string>>;

  // Wraps a step written for the field map page into a driver for any dialog. The cast is not
  // checked, so a step must stand at the place in the script where that dialog opens.
  const auto step = [](auto body) { return [body](CWnd& dialog) { body(static_cast<CFieldMapPage&>(dialog)); }; };
  std::u16string columnCaption;
  nx::ui::ScriptedDialogs dialogs{
      step([&](CFieldMapPage& map) {
        EXPECT_TRUE(pages::Enabled(map, CFieldMapPage::kFilter));
        EXPECT_FALSE(pages::Enabled(map, IDOK)) << "nothing changed yet";
        // Row 2 of the filter leaves the quality fields, one for each item. Row 0 shows everything
        // again: three items with three fields make the nine rows counted below.
        ASSERT_TRUE(nx::ui::user::ChooseItem(map, CFieldMapPage::kFilter, 2));
        EXPECT_EQ(pages::MapRows(map),
                  (Rows{{u"A_QUALITY", u"A_QUALITY"}, {u"B_QUALITY", u"B_QUALITY"}, {u"C_QUALITY", u"C_QUALITY"}}));
        ASSERT_TRUE(nx::ui::user::ChooseItem(map, CFieldMapPage::kFilter, 0));
        ASSERT_EQ(map.GetMapList().GetItemCount(), 9);

        // Link: not to the column the field has, nor with two fields chosen.
        CListCtrl& fields = map.GetMapList();
        CListCtrl& columns = map.GetColumnList();
        ASSERT_TRUE(nx::ui::user::ClickListItem(fields.m_hWnd, 0));
        ASSERT_TRUE(nx::ui::user::ClickListItem(columns.m_hWnd, pages::ColumnRow(map, u"A_VALUE")));
        EXPECT_FALSE(pages::Enabled(map, CFieldMapPage::kLink));
        EXPECT_TRUE(pages::Enabled(map, CFieldMapPage::kClear));
        EXPECT_TRUE(pages::Enabled(map, CFieldMapPage::kModify)) << "the logger creates the table";
        ASSERT_TRUE(nx::ui::user::ClickListItem(columns.m_hWnd, pages::ColumnRow(map, u"B_VALUE")));
        EXPECT_TRUE(pages::Enabled(map, CFieldMapPage::kLink));
        // The first field stays selected and the second joins it, since SetItemState changes just
        // this row. With two fields chosen, Link is disabled; taking the second one out again
        // enables it.
        fields.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_FALSE(pages::Enabled(map, CFieldMapPage::kLink));
        fields.SetItemState(1, 0, LVIS_SELECTED);
        ASSERT_TRUE(nx::ui::user::Click(map, CFieldMapPage::kLink));
        EXPECT_EQ(fields.GetItemText(0, 1), u"B_VALUE");
        EXPECT_TRUE(pages::Enabled(map, IDOK));

        // Clear empties every chosen field.
        fields.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        // Both selected rows belong to item A, its value and its quality, which is why exactly
        // these two headers are empty in the aliases at the end.
        ASSERT_TRUE(nx::ui::user::Click(map, CFieldMapPage::kClear));
        EXPECT_EQ(fields.GetItemText(0, 1), u"");
        EXPECT_EQ(fields.GetItemText(1, 1), u"");
        EXPECT_FALSE(pages::Enabled(map, CFieldMapPage::kClear));

        // A renamed column follows into the field linked to it.
        ASSERT_TRUE(nx::ui::user::ClickListItem(columns.m_hWnd, pages::ColumnRow(map, u"C_VALUE")));
        // Opens the column dialog on top of this one. The second driver of the script runs inside
        // this click and renames the column to "CValue", so the checks below see the result
        // already.
        ASSERT_TRUE(nx::ui::user::Click(map, CFieldMapPage::kModify));
        EXPECT_EQ(columns.GetItemText(pages::ColumnRow(map, u"CValue"), 1), u"SQL_VARCHAR");
        EXPECT_EQ(columns.GetItemText(pages::ColumnRow(map, u"CValue"), 2), u"32");
        EXPECT_EQ(pages::ColumnRow(map, u"C_VALUE"), -1);
        // Row 6 is the first field of the third item, after three rows each for A and B. The field
        // keeps its own name and just the linked column changes.
        EXPECT_EQ(fields.GetItemText(6, 0), u"C_VALUE");
        EXPECT_EQ(fields.GetItemText(6, 1), u"CValue");
        EXPECT_TRUE(nx::ui::user::Click(map, IDOK));
      }),
      [&](CWnd& column) {
        columnCaption = pages::Caption(column);
        EXPECT_TRUE(nx::ui::user::ReplaceText(column, CColumnDefDlg::kName, u"CValue"));
        EXPECT_TRUE(nx::ui::user::ChooseItem(column, CColumnDefDlg::kType, 10));  // SQL_VARCHAR
        EXPECT_TRUE(column.GetDlgItem(static_cast<int>(CColumnDefDlg::kLength))->IsWindowVisible());
        EXPECT_TRUE(nx::ui::user::ReplaceText(column, CColumnDefDlg::kLength, u"32"));
        EXPECT_TRUE(nx::ui::user::Click(column, IDOK));
      }};
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CItemTabPage::kMapFields)));
  EXPECT_EQ(columnCaption, u"Modify Column Definition");
  // Two dialogs were shown, the map and the column definition opened from it. They are counted in
  // the order of opening, so the map is the first.
  ASSERT_EQ(dialogs.Shown().size(), 2u);
  EXPECT_EQ(dialogs.Shown()[0], u"Map Item Fields");
  const TableAliasMap aliases = line.Get().TableAliases;
  EXPECT_EQ(aliases.at(u"A").Value.ColumnHeader, u"");
  EXPECT_EQ(aliases.at(u"A").Quality.ColumnHeader, u"");
  EXPECT_EQ(aliases.at(u"C").Value.ColumnHeader, u"CValue");
  EXPECT_EQ(aliases.at(u"C").Value.Length, 32);
  // Item A's value was linked to another of B's columns for a while and then cleared; the fields
  // of B itself were never touched.
  EXPECT_EQ(aliases.at(u"B").Quality.ColumnHeader, u"B_QUALITY");
  EXPECT_TRUE(line.IsModified());
}

// Uses the real table alpha, so the columns come from the database. They can be linked but not
// changed, and Cancel must throw the new link away.
TEST_F(MainWindowTest, TheFieldMapOfAnExistingNarrowTableShowsFourFieldsAndKeepsItsColumns) {
  CMainWnd& window = Open({"Line"});
  CLogGroupObj& line = *applet.LogGroups().At(0);
  CConfigLogGroup value = line.Get();
  value.TableName = u"alpha";
  value.DataSource = u"tables";
  line.Assign(value);
  line.SetTableFormat(TableFormat::Narrow, DBMS_UNKNOWN);
  CConfigLogItem item;
  item.ItemID = u"A";
  line.AddItem(item, DBMS_UNKNOWN);
  line.ClearModified();
  auto& page = ShowPage<CItemTabPage>(window, 1);
  using Rows = std::vector<std::vector<std::u16string>>;
  bool cancelled = false;
  // A filter remembered from a wide table must not hide fields here. Its text is still shown, but
  // all four fields are listed and the control is disabled.
  nx::ui::WriteAppProfileString(CFieldMapPage::kFieldSection, u"filter", u"VALUE");
  nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
    auto& map = static_cast<CFieldMapPage&>(dialog);
    EXPECT_EQ(pages::Caption(*map.GetDlgItem(static_cast<int>(CFieldMapPage::kFilter))), u"VALUE") << "as stored";
    EXPECT_EQ(pages::MapRows(map), (Rows{{u"NAME", u""}, {u"VALUE", u""}, {u"QUALITY", u""}, {u"TIMESTAMP", u""}}));
    EXPECT_FALSE(pages::Enabled(map, CFieldMapPage::kFilter)) << "narrow: no filter";
    EXPECT_FALSE(pages::Enabled(map, CFieldMapPage::kFilterLabel));
    EXPECT_EQ(pages::Rows(map.GetColumnList(), 3), (Rows{{u"reading", u"SQL_DOUBLE", u"Default"},
                                                         {u"stamp", u"SQL_TIMESTAMP", u"Default"},
                                                         {u"tag", u"SQL_VARCHAR", u"64"}}));
    ASSERT_TRUE(nx::ui::user::ClickListItem(map.GetMapList().m_hWnd, 0));
    // Row 2 is "tag", as the columns are listed by name and not in the order of the table. A
    // double click links the column to the selected field, as the Link button does.
    ASSERT_TRUE(nx::ui::user::DoubleClickListItem(map.GetColumnList().m_hWnd, 2));
    EXPECT_EQ(map.GetMapList().GetItemText(0, 1), u"tag");
    EXPECT_FALSE(pages::Enabled(map, CFieldMapPage::kModify)) << "an existing table keeps its columns";
    EXPECT_TRUE(nx::ui::user::Click(map, IDCANCEL));
    // A failed ASSERT inside the lambda leaves just the lambda. The flag is set at its end, so the
    // check after the click shows that all the steps were reached.
    cancelled = true;
  }};
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CItemTabPage::kMapFields)));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(line.Get().TableAliases.at(kInternalAliasKey).Name.ColumnHeader, u"") << "Cancel changes nothing";
}

namespace wizard {

CString Text(const CWnd& page, UINT id) {
  CString text;
  page.GetDlgItemText(static_cast<int>(id), text);
  return text;
}

// Presses Next and tells whether the wizard went on to another page.
bool Next(CTriggerSheet& sheet) {
  // The button is pressed in any case; the page index tells whether the page let go. A refused
  // page therefore gives false, and the expected message box is checked by the caller.
  const int before = sheet.GetActiveIndex();
  EXPECT_TRUE(nx::ui::user::Click(sheet, ID_WIZNEXT));
  return sheet.GetActiveIndex() != before;
}

// An expression trigger "Watch" on the item Sim.Run, with a stop condition on `stopItem`
// unless it is empty.
CConfigTrigger Watching(int32_t startCondition, const char16_t* stopItem) {
  // The rest of the trigger keeps its defaults, among them logging on data change and no interval,
  // which the list shows as "Yes" and "No".
  CConfigTrigger watched;
  watched.Name = u"Watch";
  watched.AlwaysActive = false;
  watched.Expressions.emplace_back();
  watched.Expressions.back().Start.ItemID = u"Sim.Run";
  watched.Expressions.back().Start.TriggerCondition = startCondition;
  watched.Expressions.back().Stop.ItemID = stopItem;
  return watched;
}

// The row of the condition list that holds the condition.
int ConditionRow(CWnd& page, int32_t condition) {
  // The list keeps the number of each condition as item data, so the row is found by that and the
  // tests do not depend on the order of the entries. The result is -1 if the condition is not
  // offered.
  auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(CTriggerConditionPage::kCondition));
  for (int row = 0; row < list->GetCount(); ++row) {
    if (static_cast<int32_t>(list->GetItemData(row)) == condition) return row;
  }
  return -1;
}

}  // namespace wizard

// Goes through the wizard page by page in a single dialog script: refused names, a refused
// schedule, the summary and Finish. After that a second run is cancelled.
TEST_F(MainWindowTest, TheTriggerWizardChecksTheGeneralPageAndTheScheduleAndAddsTheTrigger) {
  CMainWnd& window = Open({"Line"});
  CLogGroupObj& line = *applet.LogGroups().At(0);
  CConfigTrigger held;
  held.Name = u"Held";
  line.Triggers().Add(new CTriggerObj(held));
  line.ClearModified();
  auto& page = ShowPage<CTriggerTabPage>(window, 2);
  std::u16string summary;
  std::u16string duration;
  std::vector<std::u16string> titles;
  // The wizard is destroyed when the click that opened it returns, so whatever is to be checked
  // later is copied into the locals above while it is open.
  nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
    auto& sheet = static_cast<CTriggerSheet&>(dialog);
    CTriggerGeneralPage& general = sheet.m_general;
    titles.push_back(pages::Caption(sheet));
    EXPECT_EQ(wizard::Text(general, CTriggerGeneralPage::kName), u"Untitled");
    EXPECT_FALSE(general.GetDlgItem(static_cast<int>(CTriggerGeneralPage::kInterval))->IsWindowEnabled());
    // Ticked and cleared again: the interval edit has to follow the box, and the trigger goes on
    // without an interval. The click on the data change box after that clears it, as a new trigger
    // starts with it set.
    ASSERT_TRUE(nx::ui::user::Click(general, CTriggerGeneralPage::kStaticInterval));
    EXPECT_TRUE(general.GetDlgItem(static_cast<int>(CTriggerGeneralPage::kInterval))->IsWindowEnabled());
    ASSERT_TRUE(nx::ui::user::Click(general, CTriggerGeneralPage::kStaticInterval));
    ASSERT_TRUE(nx::ui::user::Click(general, CTriggerGeneralPage::kLogOnChange));

    struct Case {
      const char16_t* name;
      bool change;  // log on data change
      const char16_t* refusal;
    };
    // The first row has neither an interval nor logging on change and is refused for that although
    // its name is good. The others log on change and fail by their names; a null refusal stands
    // for the common text about bad names.
    const Case cases[] = {
        {u"Shift", false,
         u"Please select the triggered behavior for this trigger (log on static interval, data change, or both)."},
        {u"", true, nullptr},
        {u"a.b", true, nullptr},
        {u"say\"", true, nullptr},
        {u"_x", true, nullptr},
        {u"Held", true, u"The trigger name Held is already in use."},
    };
    const std::u16string badName =
        u"Names must not be empty, must be no more than 256 characters in length, and must not contain periods, "
        u"double quotations, or start with an underscore.";
    for (const Case& test : cases) {
      SCOPED_TRACE(std::string(test.name, test.name + std::char_traits<char16_t>::length(test.name)));
      ASSERT_TRUE(nx::ui::user::ReplaceText(general, CTriggerGeneralPage::kName, test.name));
      // A click toggles the box, so it is made just when the state differs from the one the case
      // wants.
      if (test.change != general.IsDlgButtonChecked(static_cast<int>(CTriggerGeneralPage::kLogOnChange))) {
        ASSERT_TRUE(nx::ui::user::Click(general, CTriggerGeneralPage::kLogOnChange));
      }
      nx::ui::ScriptedMessageBoxes boxes{IDOK};
      EXPECT_FALSE(wizard::Next(sheet));
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].text, test.refusal != nullptr ? std::u16string(test.refusal) : badName);
    }

    // The schedule: a stop before the start is refused, equal times are not.
    ASSERT_TRUE(nx::ui::user::ReplaceText(general, CTriggerGeneralPage::kName, u"Shift"));
    // The number of the trigger type is also its row in the list, so the constant can be passed as
    // the row.
    ASSERT_TRUE(nx::ui::user::ChooseItem(general, CTriggerGeneralPage::kType, kTriggerAbsolute));
    ASSERT_TRUE(wizard::Next(sheet));
    titles.push_back(pages::Caption(sheet));
    CTriggerAbsolutePage& absolute = sheet.m_absolute;
    ASSERT_EQ(sheet.GetActivePage(), &absolute);
    EXPECT_EQ(wizard::Text(absolute, CTriggerAbsolutePage::kStart), u"08:00:00 AM");
    ASSERT_TRUE(nx::ui::user::ReplaceText(absolute, CTriggerAbsolutePage::kStart, u"05:00:00 PM"));
    duration = static_cast<const WCHAR*>(wizard::Text(absolute, CTriggerAbsolutePage::kDuration));
    ASSERT_TRUE(nx::ui::user::ReplaceText(absolute, CTriggerAbsolutePage::kStop, u"08:00:00 AM"));
    // Read before Next is pressed: the page updates the duration as the times are typed. From 5 PM
    // to 8 AM is 8 - 17, so it shows -9 hours, and Next refuses it.
    duration = static_cast<const WCHAR*>(wizard::Text(absolute, CTriggerAbsolutePage::kDuration));
    {
      nx::ui::ScriptedMessageBoxes boxes{IDOK};
      EXPECT_FALSE(wizard::Next(sheet));
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].text,
                u"Please set a positive time duration by adjusting your start and/or stop times.");
    }
    for (UINT day : CTriggerAbsolutePage::kDays) {
      // All days are set at first, so clicking the others leaves the first and the sixth of the
      // array, Sunday and Friday, as the summary lists them.
      if (day != CTriggerAbsolutePage::kDays[0] && day != CTriggerAbsolutePage::kDays[5]) {
        ASSERT_TRUE(nx::ui::user::Click(absolute, static_cast<int>(day)));
      }
    }
    // Start and stop are now both 08:00:00. The duration is zero, and the page lets it pass
    // although the text of its refusal asks for a positive one.
    ASSERT_TRUE(nx::ui::user::ReplaceText(absolute, CTriggerAbsolutePage::kStart, u"08:00:00 AM"));
    ASSERT_TRUE(wizard::Next(sheet));
    titles.push_back(pages::Caption(sheet));
    summary = static_cast<const WCHAR*>(wizard::Text(sheet.m_summary, CTriggerSummaryPage::kText));
    EXPECT_TRUE(nx::ui::user::Click(sheet, ID_WIZFINISH));
  }};
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CTriggerTabPage::kAdd)));
  EXPECT_EQ(titles,
            (std::vector<std::u16string>{u"Add Trigger: General", u"Add Trigger: Absolute", u"Add Trigger: Summary"}));
  EXPECT_EQ(duration, u"-9 hr, 00 min, 00 sec");
  EXPECT_EQ(summary,
            u"Name: Shift\r\nDescription: \r\nType: Absolute\r\n\r\nInterval (ms): No\r\nLog on Data Change: Yes\r\n"
            u"Start Snapshot: No\r\nStop Snapshot: No\r\n\r\nStart Time: 08:00:00\r\nStop Time: 08:00:00\r\n\r\n"
            u"Day(s) of week:\r\nSunday\r\nFriday\r\n");
  CTriggerObj* shift = line.Triggers().FindKey(u"Shift");
  ASSERT_NE(shift, nullptr);
  EXPECT_EQ(shift->GetTriggerType(), kTriggerAbsolute);
  const CConfigTrigger value = shift->Get();
  EXPECT_EQ(value.StartTime, (CConfigTimeOfDay{8, 0, 0}));
  // The bits do not follow the order of the buttons: Sunday, the first button, is bit 6 and Friday
  // is bit 4, which makes 64 + 16 = 80.
  EXPECT_EQ(value.DaysOfWeek, (1u << 6) | (1u << 4)) << "Sunday and Friday";
  // An interval of -1 means that there is none, which the summary shows as "No".
  EXPECT_EQ(value.LogOnIntervalMS, -1);
  EXPECT_TRUE(line.IsModified());
  EXPECT_EQ(page.GetList().GetItemCount(), 2);

  // A cancelled wizard adds nothing.
  nx::ui::ScriptedDialogs cancel{[](CWnd& sheet) { EXPECT_TRUE(nx::ui::user::Click(sheet, IDCANCEL)); }};
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CTriggerTabPage::kAdd)));
  // Still the trigger held from the start and the one added by the first run.
  EXPECT_EQ(line.Triggers().GetCount(), 2);
}

// Opens an existing trigger, changes its start condition, removes its stop condition and finishes.
// The pages check their input at different moments: on Next, and when the tab between start and
// stop changes.
TEST_F(MainWindowTest, TheTriggerWizardEditsTheConditionsOfAnExpressionTrigger) {
  CMainWnd& window = Open({"Line"});
  CLogGroupObj& line = *applet.LogGroups().At(0);
  line.Triggers().Add(new CTriggerObj(wizard::Watching(kConditionEqual, u"Sim.Halt")));
  line.ClearModified();
  auto& page = ShowPage<CTriggerTabPage>(window, 2);
  std::u16string summary;
  std::u16string refill;
  nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
    auto& sheet = static_cast<CTriggerSheet&>(dialog);
    EXPECT_EQ(pages::Caption(sheet), u"Modify Trigger: General");
    ASSERT_TRUE(wizard::Next(sheet));
    // The second page depends on the type of the trigger; here it is the expression page, which
    // holds the start and stop pages in a sheet of its own.
    ASSERT_EQ(sheet.GetActivePage(), &sheet.m_expression);
    CTriggerConditionPage& start = sheet.m_expression.m_startPage;
    EXPECT_EQ(wizard::Text(start, CTriggerConditionPage::kGeneralGroup), u"Start General Parameters");
    EXPECT_EQ(wizard::Text(start, CTriggerConditionPage::kItemId), u"Sim.Run");

    // Conditions without data disable the data edit.
    struct Case {
      int32_t condition;
      bool data;
    };
    // The order matters: the last case leaves the greater-than condition chosen with an empty data
    // edit, and the next block needs that to be refused.
    for (const Case& test : {Case{kConditionBadQuality, false}, Case{kConditionTrue, false},
                             Case{kConditionFalse, false}, Case{kConditionGreater, true}}) {
      ASSERT_TRUE(nx::ui::user::ChooseItem(start, CTriggerConditionPage::kCondition,
                                           wizard::ConditionRow(start, test.condition)));
      EXPECT_EQ(start.GetDlgItem(static_cast<int>(CTriggerConditionPage::kData))->IsWindowEnabled() != FALSE, test.data)
          << test.condition;
    }
    {
      nx::ui::ScriptedMessageBoxes boxes{IDOK};
      EXPECT_FALSE(wizard::Next(sheet)) << "a greater-than condition needs data";
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].text, u"Please enter data for this expression type. ");
    }
    // No change for a time, left empty: twice the update rate, and the wizard goes on.
    ASSERT_TRUE(nx::ui::user::ChooseItem(start, CTriggerConditionPage::kCondition,
                                         wizard::ConditionRow(start, kConditionUnchanged)));
    // Sets the rate that the missing time is derived from: twice 1000 gives the 2000 found in the
    // data edit afterwards.
    ASSERT_TRUE(nx::ui::user::ReplaceText(start, CTriggerConditionPage::kUpdateRate, u"1000"));
    // Leaving the start page for the stop page checks it.
    {
      nx::ui::ScriptedMessageBoxes boxes{IDOK};
      // The box tells about the value that was filled in, but the tab changes all the same. That
      // differs from the greater-than condition, where missing data held the wizard on its page.
      ASSERT_TRUE(nx::ui::user::ChooseTab(sheet.m_expression.ConditionSheet(), 1));
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].text.rfind(u"The \"No item data changes for a given time period (ms.)\"", 0), 0u);
    }
    refill = static_cast<const WCHAR*>(wizard::Text(start, CTriggerConditionPage::kData));
    // The stop page: an empty item ID means no stop condition.
    CTriggerConditionPage& stop = sheet.m_expression.m_stopPage;
    EXPECT_EQ(wizard::Text(stop, CTriggerConditionPage::kConditionGroup), u"Stop Condition");
    // The trigger came with a stop condition on Sim.Halt. Emptying the item ID removes it, and the
    // empty script shows that neither a question nor a warning follows.
    ASSERT_TRUE(nx::ui::user::ReplaceText(stop, CTriggerConditionPage::kItemId, u""));
    {
      nx::ui::ScriptedMessageBoxes boxes;
      ASSERT_TRUE(wizard::Next(sheet));
      EXPECT_TRUE(boxes.Boxes().empty());
    }
    summary = static_cast<const WCHAR*>(wizard::Text(sheet.m_summary, CTriggerSummaryPage::kText));
    EXPECT_TRUE(nx::ui::user::Click(sheet, ID_WIZFINISH));
  }};
  // A double click on the row opens the wizard for that trigger, and the caption checked in the
  // script says Modify instead of Add.
  ASSERT_TRUE(nx::ui::user::DoubleClickListItem(page.GetList().m_hWnd, 0));
  EXPECT_EQ(refill, u"2000");
  EXPECT_NE(summary.find(u"Expression Data: 2000\r\n\r\nStop Condition: \r\nNone\r\n"), std::u16string::npos)
      << std::string(summary.begin(), summary.end());
  const CConfigTrigger value = line.Triggers().FindKey(u"Watch")->Get();
  ASSERT_EQ(value.Expressions.size(), 1u) << "the first expression is edited in place";
  EXPECT_EQ(value.Expressions.front().Start.TriggerCondition, kConditionUnchanged);
  EXPECT_EQ(value.Expressions.front().Start.TriggerData, u"2000");
  EXPECT_EQ(value.Expressions.front().Stop.ItemID, u"");
  EXPECT_TRUE(line.IsModified());
  using Row = std::vector<std::u16string>;
  // With the stop condition gone, the row is now described by its start expression alone.
  EXPECT_EQ(pages::Rows(page.GetList(), CTriggerTabPage::kColumnCount),
            (std::vector<Row>{{u"Watch", u"", u"No", u"Yes", u"Start expression only"}}));
}

// Switches the type to a schedule and back within one run of the wizard. The conditions do not
// survive the detour, and because the run is cancelled, the stored trigger still has them.
TEST_F(MainWindowTest, ChangingTheTriggerTypeInTheWizardClearsTheConditions) {
  CMainWnd& window = Open({"Line"});
  CLogGroupObj& line = *applet.LogGroups().At(0);
  line.Triggers().Add(new CTriggerObj(wizard::Watching(kConditionGreater, u"")));
  auto& page = ShowPage<CTriggerTabPage>(window, 2);
  CConfigExpressionPart cleared;
  nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
    auto& sheet = static_cast<CTriggerSheet&>(dialog);
    ASSERT_TRUE(nx::ui::user::ChooseItem(sheet.m_general, CTriggerGeneralPage::kType, kTriggerAbsolute));
    // The type is taken over when the general page is left, so the wizard has to go forward once
    // before it goes back; changing the list twice on the same page would not show the effect.
    ASSERT_TRUE(wizard::Next(sheet));
    ASSERT_TRUE(nx::ui::user::Click(sheet, ID_WIZBACK));
    ASSERT_TRUE(nx::ui::user::ChooseItem(sheet.m_general, CTriggerGeneralPage::kType, kTriggerExpression));
    ASSERT_TRUE(wizard::Next(sheet));
    // Copied here, because the pages are gone when the click returns. The trigger began with a
    // greater-than condition on Sim.Run, so the empty item ID and the bad quality condition come
    // from the reset.
    cleared = sheet.m_expression.m_startPage.m_part;
    EXPECT_EQ(wizard::Text(sheet.m_expression.m_startPage, CTriggerConditionPage::kUpdateRate), u"10");
    EXPECT_TRUE(nx::ui::user::Click(sheet, IDCANCEL));
  }};
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CTriggerTabPage::kModify)));
  EXPECT_EQ(cleared.ItemID, u"");
  EXPECT_EQ(cleared.TriggerCondition, kConditionBadQuality);
  EXPECT_EQ(cleared.UpdateRateMS, 10);
  EXPECT_EQ(line.Triggers().FindKey(u"Watch")->Get().Expressions.front().Start.ItemID, u"Sim.Run")
      << "Cancel leaves the trigger alone";
}

// Runs the real item browser against a fake server in the test's process, first with Browse and
// OK, then with drags from the browser's items onto the page.
TEST_F(MainWindowTest, TheDataMapPageTakesItemsFromTheItemBrowserByBrowseAndByDrops) {
  // COM has to be set up before anything else here and to end last, so this object is declared
  // first and destroyed after the others.
  nx::com::testing::ComScope com;
  std::atomic<int> listings{0};
  const auto factory = nx::com::ComPtr<testing::AddressSpaceFactory>::Share(new testing::AddressSpaceFactory(listings));
  DWORD cookie = 0;
  // Registers the fake server's factory under its class, so that creating the server finds it in
  // this process. The registration has to be in place before the window opens, because that window
  // is given the same class.
  ASSERT_EQ(
      CoRegisterClassObject(testing::kServerClsid, factory.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
      S_OK);
  CMainWnd& window = Open({"Line"}, testing::kServerClsid);
  CLogGroupObj& line = *applet.LogGroups().At(0);
  line.SetTableFormat(TableFormat::Narrow, DBMS_UNKNOWN);
  line.ClearModified();
  auto& page = ShowPage<CItemTabPage>(window, 1);

  // Browse opens the browser on the session's server; OK adds the chosen item.
  ASSERT_TRUE(nx::ui::user::Click(page, static_cast<int>(CItemTabPage::kBrowse)));
  COpcItemBrowserExFrame* browser =
      COpcItemBrowserExFrame::OpenOpcItemBrowser(&page, u"localhost", u"Test.Server", testing::kServerClsid, false);
  ASSERT_NE(browser, nullptr);
  COpcItemBrowserExView& view = *browser->GetView();
  CTreeCtrl& tree = view.GetTreeCtrl();
  const auto child = [&](HTREEITEM item, const char16_t* name) {
    // Looks through the direct children for a node of that name. Items without a node are passed
    // over, and a null handle means that there was no match.
    for (HTREEITEM next = tree.GetChildItem(item); next != nullptr; next = tree.GetNextSiblingItem(next)) {
      if (view.NodeOf(next) != nullptr && view.NodeOf(next)->m_name == name) return next;
    }
    return HTREEITEM{};
  };
  HTREEITEM branch = tree.GetRootItem();
  for (const char16_t* name : {u"Simulator", u"Functions"}) {
    // The branch is opened first and its children are looked up after that. The root is the
    // starting point, so the loop walks down to Simulator and from there to Functions.
    ASSERT_TRUE(nx::ui::user::ClickTreeButton(tree.m_hWnd, branch));
    branch = child(branch, name);
    ASSERT_NE(branch, nullptr);
  }
  ASSERT_TRUE(nx::ui::user::ClickTreeButton(tree.m_hWnd, branch));
  ASSERT_TRUE(nx::ui::user::ClickTreeItem(tree.m_hWnd, child(branch, u"Ramp")));
  ASSERT_TRUE(nx::ui::user::Click(*browser, COpcItemBrowserExFrame::kOk));
  nx::ui::PumpMessages();
  ASSERT_NE(line.Items().FindKey(u"Simulator.Functions.Ramp"), nullptr);
  // The browser passes on the type given by the server. VT_R8 is 5 in COM, the value that other
  // tests here use for a Double item.
  EXPECT_EQ(line.Items().FindKey(u"Simulator.Functions.Ramp")->Get().DataType, VT_R8);

  // Drops: the held item is refused as a duplicate, a branch is skipped, Ctrl and Shift
  // together refuse the drop.
  browser =
      COpcItemBrowserExFrame::OpenOpcItemBrowser(&page, u"localhost", u"Test.Server", testing::kServerClsid, false);
  ASSERT_NE(browser, nullptr);
  COpcItemBrowserExView& again = *browser->GetView();
  CTreeCtrl& shown = again.GetTreeCtrl();
  HTREEITEM functions = shown.GetRootItem();
  for (const char16_t* name : {u"Simulator", u"Functions"}) {
    ASSERT_TRUE(nx::ui::user::ClickTreeButton(shown.m_hWnd, functions));
    for (HTREEITEM next = shown.GetChildItem(functions); next != nullptr; next = shown.GetNextSiblingItem(next)) {
      if (again.NodeOf(next)->m_name == name) {
        // The loop has to stop here, since the handle it started from has just been replaced by
        // the child that was found.
        functions = next;
        break;
      }
    }
  }
  ASSERT_TRUE(nx::ui::user::ClickTreeButton(shown.m_hWnd, functions));
  // The branch itself goes in first, followed by its three items, so the dropped data mixes
  // something that cannot be added with things that can.
  std::vector<BrowseNodeKey> keys{again.NodeOf(functions)->Key()};
  for (HTREEITEM next = shown.GetChildItem(functions); next != nullptr; next = shown.GetNextSiblingItem(next)) {
    keys.push_back(again.NodeOf(next)->Key());
  }
  ASSERT_EQ(keys.size(), 4u) << "the branch and its three items";
  const auto drop = [&](DWORD keyState) {
    // A new source is made for every drop. The script then stands in for the mouse: one move over
    // the list with the given keys held down, and the drop at that point.
    COleDataSource source;
    source.CacheGlobalData(static_cast<CLIPFORMAT>(g_cfTabloggerLocalData), MakeLocalDragData(keys));
    const CPoint inside(20, 40);
    nx::ui::ScriptedDrags drags{
        {nx::ui::DragStep::Move(page.GetList().m_hWnd, inside, MK_LBUTTON | keyState), nx::ui::DragStep::Drop()}};
    return source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  };
  // Refused by the combination of keys alone, with data that the next drop gets accepted. The item
  // count checked next shows that nothing was added.
  EXPECT_EQ(drop(MK_CONTROL | MK_SHIFT), DROPEFFECT_NONE);
  EXPECT_EQ(line.Items().GetCount(), 1);
  std::u16string prompt;
  {
    nx::ui::ScriptedDialogs dialogs{Acknowledge(prompt)};
    EXPECT_EQ(drop(MK_CONTROL), DROPEFFECT_COPY);
    nx::ui::PumpMessages();
  }
  EXPECT_EQ(prompt, u"Rejected 1 duplicate items.");
  // Ramp was held already, so of the three dropped items two are new, which makes three. The
  // branch is left out without being counted in the prompt, which speaks of one rejected item.
  EXPECT_EQ(line.Items().GetCount(), 3);
  EXPECT_NE(line.Items().FindKey(u"Simulator.Functions.Sine"), nullptr);
  EXPECT_EQ(line.Items().FindKey(u"Simulator\\Functions"), nullptr) << "a branch is no item";
  EXPECT_TRUE(line.IsModified());
  // The browser uses the fake server, so it is closed before the registration is taken back.
  browser->DestroyWindow();
  CoRevokeClassObject(cookie);
}

}  // namespace
}  // namespace nx::tablogger
