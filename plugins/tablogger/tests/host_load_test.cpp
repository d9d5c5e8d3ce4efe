// The plug-in module loaded by the server's data logger host from a program folder: both
// halves connect, the runtime publishes its "_Tablogger" counters at 0 in the host's tag
// tree, and a stop withdraws them and closes the configuration window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/files/memory_file.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"
#include "platform/win/clock.h"
#include "plugins/tablogger/runtime/log_group.h"
#include "plugins/tablogger/tests/fake_log_group.h"
#include "server/model/tags/internal_tag.h"
#include "server/runtime/plugin_hosts/plugin_tag_tree.h"
#include "server/runtime/plugin_hosts/tablogger_host.h"
#include "server/runtime/plugin_hosts/tests/plugin_test_support.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/odbc_rows.h"
#include "tests/support/temp_folder.h"
#include "tests/support/thread_count.h"

namespace nx::plugins::test {
namespace {

using nx::tablogger::test::WaitFor;

// A project's data logger configuration: a group that writes a start snapshot of the item
// "D.A" into the table "firststart" of the data source "lite".
const char kFirstStartConfiguration[] =
    "<tablogger:Configuration xmlns:tablogger=\"http://nexhost.local/schemas/tablogger\"><tablogger:Title>First"
    " start</tablogger:Title><tablogger:Comments/><tablogger:LogGroupList><tablogger:LogGroup><tablogger:Name"
    ">First</tablogger:Name><tablogger:Description/><tablogger:UpdateRateMS>100</tablogger:UpdateRateMS><tabl"
    "ogger:EnabledAtRuntime>true</tablogger:EnabledAtRuntime><tablogger:TableName>firststart</tablogger:Table"
    "Name><tablogger:AutoGenerateTable>0</tablogger:AutoGenerateTable><tablogger:AutoGenPrimaryKey>true</tabl"
    "ogger:AutoGenPrimaryKey><tablogger:TableAliasMap><tablogger:TableAlias><tablogger:ValueColumnAlias><tabl"
    "ogger:ColumnHeader>_VALUE</tablogger:ColumnHeader><tablogger:SqlDataType>12</tablogger:SqlDataType><tabl"
    "ogger:Length>64</tablogger:Length></tablogger:ValueColumnAlias><tablogger:NameColumnAlias><tablogger:Col"
    "umnHeader>_NAME</tablogger:ColumnHeader><tablogger:SqlDataType>12</tablogger:SqlDataType><tablogger:Leng"
    "th>64</tablogger:Length></tablogger:NameColumnAlias><tablogger:QualityColumnAlias><tablogger:ColumnHeade"
    "r>_QUALITY</tablogger:ColumnHeader><tablogger:SqlDataType>4</tablogger:SqlDataType><tablogger:Length>0</"
    "tablogger:Length></tablogger:QualityColumnAlias><tablogger:TimestampColumnAlias><tablogger:ColumnHeader>"
    "_TIMESTAMP</tablogger:ColumnHeader><tablogger:SqlDataType>11</tablogger:SqlDataType><tablogger:Length>0<"
    "/tablogger:Length></tablogger:TimestampColumnAlias><tablogger:ItemID>__internal</tablogger:ItemID></tabl"
    "ogger:TableAlias></tablogger:TableAliasMap><tablogger:DataSource><tablogger:Name>lite</tablogger:Name><t"
    "ablogger:User>postgres</tablogger:User><tablogger:Password/><tablogger:ConnectTimeoutS>5</tablogger:Conn"
    "ectTimeoutS><tablogger:DataSourceTimerTickThrottleMs>10</tablogger:DataSourceTimerTickThrottleMs></tablo"
    "gger:DataSource><tablogger:LogItemList><tablogger:LogItem><tablogger:ItemID>D.A</tablogger:ItemID><tablo"
    "gger:AccessPath/><tablogger:DataType>3</tablogger:DataType><tablogger:Data/><tablogger:UpdateRateMS>100<"
    "/tablogger:UpdateRateMS></tablogger:LogItem></tablogger:LogItemList><tablogger:DivisorUpdatesPerTick>10<"
    "/tablogger:DivisorUpdatesPerTick><tablogger:MinimumUpdatesPerTick>1000</tablogger:MinimumUpdatesPerTick>"
    "<tablogger:MinimumItemBufferCount>1</tablogger:MinimumItemBufferCount><tablogger:TriggerList><tablogger:"
    "Trigger><tablogger:Name>Untitled</tablogger:Name><tablogger:Description/><tablogger:LogOnIntervalMS>-1</"
    "tablogger:LogOnIntervalMS><tablogger:LogOnEvent>false</tablogger:LogOnEvent><tablogger:StartSnapshot>tru"
    "e</tablogger:StartSnapshot><tablogger:StopSnapshot>false</tablogger:StopSnapshot><tablogger:AlwaysActive"
    "/></tablogger:Trigger></tablogger:TriggerList><tablogger:LocalTimestamps>false</tablogger:LocalTimestamp"
    "s></tablogger:LogGroup></tablogger:LogGroupList></tablogger:Configuration>";

// Gives each test a program folder of its own, filled before the test body runs. Tests that need
// another folder or a missing schema build on MakeProgramFolder or change its result.
class TabloggerModuleTest : public PlugInHostTest {
 protected:
  TabloggerModuleTest() : programFolder(nx::paths::FromOs(TempFolder().string() + "/")) {
    MakeProgramFolder(TempFolder());
  }
  // A program folder as a fresh copy holds it: the module and the schemas, nothing else.
  static void MakeProgramFolder(const std::filesystem::path& folder) {
    // Creates the program folder too if it is missing, and has to come first because a link cannot
    // be made in a folder that does not exist.
    std::filesystem::create_directories(folder / "plugins");
    // The module and the schemas are linked, not copied, so a test that removes the link leaves
    // the built files alone.
    std::filesystem::create_symlink(NX_TABLOGGER_MODULE_DIR "/tablogger.dll", folder / "plugins" / "tablogger.dll");
    std::filesystem::create_directory_symlink(NX_TABLOGGER_SCHEMA_DIR, folder / "schemas");
  }
  ScopedFolder programFolder;
  CLSID clsid{};
};

// Runs one host object through start, stop and start again. The tags come from the executive
// thread some time after Start returns, hence the waiting.
TEST_F(TabloggerModuleTest, TheHostRunsThePlugInAndSeesItsCounters) {
  CTabloggerHost host(server, clsid);
  host.Start();
  ASSERT_TRUE(host.IsConnected());
  PlugInTagTree* tree = host.GetRunningTagTree();
  ASSERT_NE(tree, nullptr);
  const WCHAR* counters[] = {u"_Tablogger._TriggeredGroupCount", u"_Tablogger._NonTriggeredGroupCount",
                             u"_Tablogger._EnabledGroupCount", u"_Tablogger._DisabledGroupCount"};
  // Only the last name is waited for, and the loop below then expects all four at once. The last
  // name must therefore be one that the runtime publishes no earlier than the others.
  ASSERT_TRUE(WaitFor([&] { return tree->FindTag(counters[3]) != nullptr; })) << "the executive thread runs";
  for (const WCHAR* counter : counters) {
    auto* tag = static_cast<CInternalTag*>(tree->FindTag(counter));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetValue().GetDWord(), 0u);
  }
  host.Stop(false);
  EXPECT_FALSE(host.IsConnected());
  EXPECT_EQ(host.GetRunningTagTree(), nullptr);
  host.Start();
  ASSERT_TRUE(host.IsConnected()) << "connecting again with the same callbacks";
  // Asks the host for its tree again, since the stop withdrew the one from the first run and the
  // old pointer must not be used.
  EXPECT_TRUE(WaitFor([&] { return host.GetRunningTagTree()->FindTag(counters[0]) != nullptr; }));
  host.Stop(true);
}

// A freshly copied program folder has no folder for the side file yet, and the server
// loads the project before it starts the data logger: the project's group logs all the
// same. Twenty first starts, each from an empty program folder.
TEST_F(TabloggerModuleTest, AFirstStartFromAnEmptyProgramFolderLogsEveryTime) {
  // The leading colons name the class; within the fixture the plain name means its function
  // TempFolder().
  const ::TempFolder odbc;
  // A user data source, whose driver is named by its file: the process keeps the system ini
  // folder that it read first.
  nx::test::UseOdbcIni(odbc, "",
                       "[lite]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\nDatabase=" +
                           odbc.Os("log.sqlite").string() + "\n");
  // The test's own connection to the database file, used to create the table and later to count
  // the rows that the plug-in wrote.
  nx::odbc::Connection database;
  ASSERT_TRUE(database.Open({u"lite", u"", u"", 5}));
  // The configuration has AutoGenerateTable at 0, and the table is made here before the first
  // start, with the four column names that the configuration maps.
  ASSERT_TRUE(
      database.Execute(u"CREATE TABLE firststart (id INTEGER PRIMARY KEY, _NAME VARCHAR(64), _VALUE "
                       u"VARCHAR(64), _QUALITY INTEGER, _TIMESTAMP TIMESTAMP)"));
  // The only item that the configuration logs; it must be there before a host starts.
  server.AddTag(u"D.A", DATATYPE_LONG, false);
  const std::string configuration = kFirstStartConfiguration;
  // Six bytes go before the text. The third and fourth hold its length, low byte first: a length
  // of 3000 (0x0BB8) is stored as B8 0B. Only 16 bits are written, so the text must stay below
  // 65536 bytes.
  std::vector<BYTE> project = {
      0, 0, static_cast<BYTE>(configuration.size()), static_cast<BYTE>(configuration.size() >> 8), 0, 0};
  project.insert(project.end(), configuration.begin(), configuration.end());
  // Declared before the scope object that refers to it and before the hosts, so it is destroyed
  // after them. It runs on through all twenty starts.
  nx::win::SimulatedTick tick{5000};
  const nx::win::ScopedTickSource tickScope{tick};
  // Counts from 1 because the number is also the expected row count: the table is not emptied
  // between starts, so after the third start it must hold exactly 3 rows. A start that logs
  // nothing or logs twice breaks the equality.
  for (size_t start = 1; start <= 20; ++start) {
    SCOPED_TRACE(start);
    // Declared before the host, so the folder is still there while the host is being destroyed at
    // the end of the round.
    const ::TempFolder empty;
    MakeProgramFolder(empty.Os(""));
    const ScopedFolder folder(nx::paths::FromOs(empty.Os("").string()));
    CTabloggerHost host(server, clsid);
    // A new file object each round reads the project from its beginning again.
    CMemFile in(project.data(), static_cast<UINT>(project.size()));
    ASSERT_TRUE(host.LoadBinary(&in, 0));
    host.Start();
    ASSERT_TRUE(host.IsConnected());
    ASSERT_TRUE(WaitFor([&] { return host.Runtime()->HasContent(nullptr) != 0; })) << "the group runs";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Steps just past the reopen interval on the simulated tick, so the test need not sit through
    // that interval in real time. The 50 ms before it are real time for the plug-in's threads.
    tick.Advance(nx::tablogger::kReopenIntervalMs + 1);
    // The row is written on another thread, so the query is repeated until the count fits or
    // WaitFor's 3 seconds are over.
    EXPECT_TRUE(WaitFor([&] {
      return nx::test::QueryRows(database, u"SELECT COUNT(*) FROM firststart") ==
             nx::test::OdbcRows{{nx::paths::FromOs(std::to_string(start))}};
    })) << "the start snapshot of start "
        << start;
    host.Stop(true);
  }
}

TEST_F(TabloggerModuleTest, WithoutItsSchemaThePlugInDoesNotComeUpAndLeavesNothingRunning) {
  // Removes only the link in this test's folder; the schemas it points to remain for the other
  // tests.
  std::filesystem::remove(TempFolder() / "schemas");
  {
    // The inner block destroys the host before the sleep below. A thread that had survived the
    // failed start would then call into a destroyed object during those 300 ms, which is how the
    // test would notice it.
    CTabloggerHost host(server, clsid);
    host.Start();
    EXPECT_FALSE(host.IsConnected()) << "the configuration side cannot load without the schema";
    EXPECT_EQ(host.Runtime()->HasContent(nullptr), 0);
  }
  // The runtime's executive thread would now call the host that is gone.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

TEST_F(TabloggerModuleTest, BothHalvesAnswerEveryOperationOfTheirTable) {
  const ::TempFolder odbcFolder;
  // The configuration written below names its data source "lite", so that name has to be known to
  // ODBC before the group starts.
  nx::test::UseOdbcIni(odbcFolder, "[lite]\nDriver=SQLite3\nDatabase=" + odbcFolder.Os("log.sqlite").string() + "\n",
                       "");
  CTabloggerHost host(server, clsid);
  host.Start();
  ASSERT_TRUE(host.IsConnected());
  // Plain pointers that the test does not release. The runtime's is used once more after the stop,
  // while the host object still exists.
  ITabloggerObject* runtime = host.Runtime();
  ITabloggerObject* applet = host.Applet();
  ASSERT_NE(runtime, nullptr);
  ASSERT_NE(applet, nullptr);
  EXPECT_EQ(std::u16string(runtime->GetTitle()), u"Tablogger Runtime");
  EXPECT_EQ(std::u16string(applet->GetTitle()), u"Tablogger Configurator");

  // Starts at 1 so that the 0 checked afterwards proves that the call wrote to it.
  int modified = 1;
  EXPECT_EQ(runtime->HasContent(&modified), 0) << "no configuration yet";
  EXPECT_EQ(modified, 0);
  const std::filesystem::path config = TempFolder() / "logger.xml";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the runtime hears of its path. The group has no items and no triggers: enough to run,
  // with nothing to log.
  std::ofstream(config) << "<?xml version=\"1.0\"?><Configuration xmlns=\"http://nexhost.local/schemas/tablogger\">"
                           "<Title>T</Title><LogGroupList><LogGroup><Name>g</Name><DataSource><Name>lite</Name>"
                           "</DataSource><LogItemList/><TableAliasMap/><TriggerList/></LogGroup></LogGroupList>"
                           "</Configuration>";
  // Hands over the path only; the executive thread loads the file later, so the next line waits
  // for the group.
  runtime->OnConfigFileChange(nx::paths::FromOs(config.string()).c_str(), 1);
  EXPECT_TRUE(WaitFor([&] { return runtime->HasContent(&modified) != 0; })) << "the log group runs";
  EXPECT_EQ(modified, 0);

  // The runtime loads only through its executive thread and opens no window.
  HWND parent = nullptr;
  EXPECT_EQ(runtime->OpenWindow(&parent, u"Server", &clsid), 0);
  // Neither call may succeed, and the checks below make sure that the configuration file is still
  // there and that no new file appeared in the program folder.
  EXPECT_EQ(runtime->Load(u"elsewhere.xml"), 0);
  EXPECT_EQ(runtime->Save(u"elsewhere.xml"), 0);
  runtime->AddEvent(u"Tablogger Runtime", u"text", 1);
  EXPECT_TRUE(std::filesystem::exists(config));
  EXPECT_FALSE(std::filesystem::exists(TempFolder() / "elsewhere.xml"));

  // The host reaches the applet's slots under their own names.
  EXPECT_FALSE(host.HasData(&modified));
  host.OnLogEvent(1, u"text", u"Source");
  // Opens the configuration without an owner window; the stop below has to cope with that as well.
  host.Configure(nullptr);

  host.Stop(true);
  EXPECT_EQ(runtime->HasContent(&modified), 0) << "the groups ended with the executive";
}

// The host stops the plug-in on a worker thread while the thread that opened the window
// waits for it: that thread closes the window, and the stop ends well within its limit.
TEST_F(TabloggerModuleTest, StoppingWithTheWindowOpenClosesItOnItsOwnThreadAndLeavesNoThread) {
  // Declared before the host, so the owner window outlives the host and any window opened over it.
  nx::ui::testing::RecordingWindow owner;
  CTabloggerHost host(server, clsid);
  host.Start();
  ASSERT_TRUE(host.IsConnected());
  // This first run comes before the count, so threads that remain after any run belong to the
  // baseline and are not taken for leaks of the second run.
  host.Stop(false);
  // The count once it has stayed the same for 200 ms.
  size_t threadsWithoutPlugIn = nx::test::ProcessThreadCount();
  // Four equal readings in a row, 50 ms apart, end the loop; a different one becomes the new
  // baseline and sets the run back to 0. With 9 at first and then 9, 8, 8, 8, 8, 8 it ends after
  // six rounds with 8. After 60 rounds, about 3 seconds, the last reading is taken as it is.
  for (int round = 0, steady = 0; steady < 4 && round < 60; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const size_t now = nx::test::ProcessThreadCount();
    steady = now == threadsWithoutPlugIn ? steady + 1 : 0;
    threadsWithoutPlugIn = now;
  }

  host.Start();
  ASSERT_TRUE(host.IsConnected());
  // Taken after the start and just before Configure, so the difference is what Configure opened.
  // More than one new window is accepted on opening, but after the stop the list must be exactly
  // this one again.
  const std::vector<HWND> windowsBefore = nx::ui::TopLevelWindows();
  host.Configure(owner.m_hWnd);
  ASSERT_GT(nx::ui::TopLevelWindows().size(), windowsBefore.size()) << "the configuration window opened";
  // The owner is disabled while the configuration window is open, as under a modal dialog,
  // although Configure has already returned.
  EXPECT_FALSE(::IsWindowEnabled(owner.m_hWnd));

  const auto started = std::chrono::steady_clock::now();
  host.Stop(false);
  // A stop that waited in vain for this thread to close the window would use up the whole call
  // limit, so staying below it shows that the window closed while this thread was waiting in Stop.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(GetCallTimeLimitMs()));
  EXPECT_EQ(nx::ui::TopLevelWindows(), windowsBefore);
  EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd)) << "the closing window enables its owner again";
  // Fewer threads than the baseline are fine, since some counted there may have ended too. The
  // wait allows for threads that are still on their way out when Stop returns.
  EXPECT_TRUE(WaitFor([&] { return nx::test::ProcessThreadCount() <= threadsWithoutPlugIn; }))
      << nx::test::ProcessThreadCount();

  host.Start();
  EXPECT_TRUE(host.IsConnected()) << "the stop did not count as hung";
  host.Stop(true);
}

}  // namespace
}  // namespace nx::plugins::test
