// The configuration object on real files: loading, saving, restoring and following the
// configuration file, the data sources of the machine (unixODBC with the test's ini files)
// and the session's log groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "platform/paths/paths.h"
#include "platform/ui/message_box.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/tests/fake_logger_host.h"
#include "plugins/tablogger/ui/tablogger_applet.h"
#include "tests/support/odbc_ini_fixture.h"
#include "tests/support/temp_folder.h"

namespace nx::tablogger {
namespace {

namespace fs = std::filesystem;

// At 68 characters, it serves both as a section of the ini file and as the data source of a group.
const std::string kLongName = "plant_history_database_with_a_name_well_past_thirty_three_characters";

// The names go into the XML unescaped, so they must not contain markup characters. The lists are
// left empty, which is enough for a group to load.
std::string Group(const std::string& name, const std::string& dataSource) {
  return "<LogGroup><Name>" + name + "</Name><DataSource><Name>" + dataSource +
         "</Name></DataSource><LogItemList/><TableAliasMap/><TriggerList/></LogGroup>";
}

std::string Configuration(const std::string& groups) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration "
         "xmlns=\"http://nexhost.local/schemas/tablogger\"><Title>T</Title><LogGroupList>" +
         groups + "</LogGroupList></Configuration>";
}

// One host serves every test of the process and is never deleted. Its messages therefore pile up
// from test to test, which is why tests compare counts taken before and after.
test::FakeLoggerHost& Host() {
  static test::FakeLoggerHost* host = [] {
    auto* created = new test::FakeLoggerHost;
    fn_ConnectRuntime(created);
    return created;
  }();
  return *host;
}

// Gives each test its own temporary folder, which holds the project file and the plug-in's folder,
// while the data source definitions are shared by the whole suite.
class AppletTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    odbc = new TempFolder;
    // Two sources are defined, "first" ahead of the long name. New groups are expected to receive
    // "first".
    nx::test::UseOdbcIni(*odbc,
                         "[first]\nDriver=SQLite3\nDatabase=/nonexistent/first.db\n[" + kLongName +
                             "]\nDriver=SQLite3\nDatabase=/nonexistent/long.db\n",
                         "");
  }
  static void TearDownTestSuite() {
    delete odbc;
    odbc = nullptr;
  }
  // Makes sure the host is connected before a test builds its applet.
  void SetUp() override { Host(); }

  std::u16string Config() const { return folder.Wide("project.xml"); }
  std::u16string Schema() const { return paths::FromOs(NX_TABLOGGER_SCHEMA); }
  fs::path Backup() const { return folder.Os("plugin/Project Backups/project.xml.dlp"); }
  std::u16string Folder() const { return folder.Wide("plugin"); }
  // Counts over everything the host has received so far, including messages from earlier tests.
  size_t MessagesWith(const std::u16string& part) const {
    size_t count = 0;
    for (const auto& message : Host().Messages()) count += message.text.find(part) != std::u16string::npos ? 1 : 0;
    return count;
  }

  static TempFolder* odbc;
  TempFolder folder;
};
TempFolder* AppletTest::odbc = nullptr;

// Follows one session through load, edit, save, restore and stop. The backup must hold the file as
// loaded, not as saved, and must be gone after the stop.
TEST_F(AppletTest, LoadKeepsABackupThatRestoreBringsBackWithoutTouchingTheFileTime) {
  folder.WriteAll("project.xml", Configuration(Group("Line", "first")));
  CTabloggerApplet applet(Folder());
  ASSERT_EQ(applet.Initialize(Config().c_str(), Schema().c_str(), 0), 1);
  ASSERT_EQ(applet.LogGroups().GetCount(), 1);
  EXPECT_FALSE(applet.IsModified());
  int modified = -1;
  EXPECT_EQ(applet.HasContent(&modified), 1);
  EXPECT_EQ(modified, 0);
  ASSERT_TRUE(fs::exists(Backup()));
  // Owner read and write and nothing more, so other accounts cannot read the copy.
  EXPECT_EQ(fs::status(Backup()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const std::string loaded = folder.ReadAll("project.xml");

  // Edits applied: the file changes; the backup stays the file of the load.
  ASSERT_NE(applet.AddConfigLogGroup(nullptr), nullptr);
  EXPECT_TRUE(applet.IsModified());
  ASSERT_TRUE(applet.SaveConfiguration());
  EXPECT_FALSE(applet.IsModified());
  EXPECT_NE(folder.ReadAll("project.xml"), loaded);
  EXPECT_EQ(fs::status(folder.Os("project.xml")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  const fs::file_time_type written = fs::last_write_time(folder.Os("project.xml"));
  // The pause makes a fresh write time differ from the saved one, so the equality check after
  // Restore can fail if the time is not put back.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));

  applet.Restore();
  EXPECT_EQ(folder.ReadAll("project.xml"), loaded);
  // The content is that of the load, but the time is still that of the save.
  EXPECT_EQ(fs::last_write_time(folder.Os("project.xml")), written);
  // The added group is gone from the session too, not just from the file.
  EXPECT_EQ(applet.LogGroups().GetCount(), 1);
  EXPECT_TRUE(fs::exists(Backup()));

  applet.Stop();
  EXPECT_FALSE(fs::exists(Backup()));
}

TEST_F(AppletTest, ABackupThatCannotBeWrittenIsReportedAndTheLoadGoesOn) {
  folder.WriteAll("project.xml", Configuration(Group("Line", "first")));
  // A folder that is not empty stands at the backup's path, so no file can be written or moved
  // there.
  fs::create_directories(Backup() / "in the way");
  CTabloggerApplet applet(Folder());
  // The text searched for ends at the opening bracket, which leaves the system's error text out of
  // the comparison.
  const size_t before = MessagesWith(u"Unable to backup project file to '" + paths::FromOs(Backup().string()) + u"' [");
  EXPECT_EQ(applet.Initialize(Config().c_str(), Schema().c_str(), 0), 1);
  EXPECT_EQ(applet.LogGroups().GetCount(), 1);
  EXPECT_EQ(MessagesWith(u"Unable to backup project file to '" + paths::FromOs(Backup().string()) + u"' ["),
            before + 1);
}

TEST_F(AppletTest, ConfigFileChangesWriteToTheKeptOrTheNewPath) {
  folder.WriteAll("project.xml", Configuration(Group("Line", "first")));
  CTabloggerApplet applet(Folder());
  ASSERT_EQ(applet.Initialize(Config().c_str(), Schema().c_str(), 0), 1);
  // This group is named "Untitled", and that name is looked for in the file below.
  applet.AddConfigLogGroup(nullptr);

  // Without reload the path given is not used.
  applet.OnConfigFileChange(folder.Wide("elsewhere.xml").c_str(), 0);
  EXPECT_FALSE(fs::exists(folder.Os("elsewhere.xml")));
  EXPECT_NE(folder.ReadAll("project.xml").find("Untitled"), std::string::npos);

  // With reload the session continues on the new file.
  CConfigLogGroup settings = applet.AddConfigLogGroup(nullptr)->Get();
  // The settings are a copy taken from a further new group, "Untitled0", renamed here and added as
  // a group of its own.
  settings.Name = u"Second";
  settings.DataSource = u"first";
  applet.AddConfigLogGroup(&settings);
  // The group that served as the template goes again, leaving "Line", "Untitled" and "Second", the
  // three counted below.
  applet.RemoveConfigLogGroup(static_cast<CLogGroupObj*>(applet.LogGroups().Find(u"Untitled0")));
  applet.OnConfigFileChange(folder.Wide("renamed.xml").c_str(), 1);
  EXPECT_EQ(applet.ConfigPath(), CString(folder.Wide("renamed.xml").c_str()));
  EXPECT_NE(folder.ReadAll("renamed.xml").find("Second"), std::string::npos);
  EXPECT_EQ(folder.ReadAll("renamed.xml").find("Untitled0"), std::string::npos);
  EXPECT_EQ(applet.LogGroups().GetCount(), 3);
  // The backup follows the session to the new file name.
  EXPECT_TRUE(fs::exists(folder.Os("plugin/Project Backups/renamed.xml.dlp")));
  // The new group had no data source: it was given the machine's first.
  EXPECT_EQ(static_cast<CLogGroupObj*>(applet.LogGroups().Find(u"Untitled"))->Get().DataSource, CString(u"first"));

  // Save takes its path and keeps it.
  ASSERT_EQ(applet.Save(folder.Wide("saved.xml").c_str()), 1);
  EXPECT_FALSE(applet.IsModified());
  EXPECT_EQ(applet.ConfigPath(), CString(folder.Wide("saved.xml").c_str()));
}

// A group whose data source this machine lacks keeps it: a save of the configuration
// would otherwise send the group to another database.
TEST_F(AppletTest, AMissingDataSourceIsReportedAndKeptByItsGroup) {
  folder.WriteAll("project.xml",
                  Configuration(Group("Present", kLongName) + Group("Gone", "retired") + Group("Upper", "FIRST")));
  // Earlier tests may have caused the same message, so the check below looks for an increase of
  // one.
  const size_t before = MessagesWith(u"is not present on this machine");
  CTabloggerApplet applet(Folder());
  ASSERT_EQ(applet.Initialize(Config().c_str(), Schema().c_str(), 0), 1);
  ASSERT_EQ(applet.LogGroups().GetCount(), 3);
  const auto group = [&](const WCHAR* name) { return static_cast<CLogGroupObj*>(applet.LogGroups().Find(name)); };
  ASSERT_TRUE(group(u"Present") && group(u"Gone") && group(u"Upper"));
  // A name of any length is found; names compare without regard to case.
  EXPECT_EQ(group(u"Present")->Get().DataSource, CString(paths::FromOs(kLongName).c_str()));
  // Matching a group to its data source must not mark it as changed, or a mere load would ask for
  // a save.
  EXPECT_FALSE(group(u"Present")->IsModified());
  EXPECT_EQ(group(u"Gone")->Get().DataSource, CString(u"retired"));
  EXPECT_FALSE(group(u"Gone")->IsModified());
  // The group keeps the spelling from its file, although the machine lists the source in lower
  // case.
  EXPECT_EQ(group(u"Upper")->Get().DataSource, CString(u"FIRST"));
  EXPECT_FALSE(group(u"Upper")->IsModified());
  EXPECT_EQ(MessagesWith(u"Data source [retired] is not present on this machine. Log group [Gone] keeps it and logs "
                         u"once it is there."),
            1u);
  // Of the three groups only the one on "retired" adds a message.
  EXPECT_EQ(MessagesWith(u"is not present on this machine"), before + 1);
  EXPECT_FALSE(applet.IsModified());
  ASSERT_TRUE(applet.SaveConfiguration());
  EXPECT_NE(folder.ReadAll("project.xml").find("retired"), std::string::npos) << "the save keeps the data source";
}

// The first new group gets the plain name and the next one a number counted from zero. A name
// freed by a removal is given out again.
TEST_F(AppletTest, NewGroupsAreNumberedAndTakenNamesRefused) {
  CTabloggerApplet applet(Folder());
  // A project file that does not exist is no failure; the session starts without groups.
  ASSERT_EQ(applet.Initialize(Config().c_str(), Schema().c_str(), 0), 1);  // no file yet
  EXPECT_EQ(applet.HasContent(nullptr), 0);
  CLogGroupObj* first = applet.AddConfigLogGroup(nullptr);
  CLogGroupObj* second = applet.AddConfigLogGroup(nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Get().Name, CString(u"Untitled"));
  EXPECT_EQ(second->Get().Name, CString(u"Untitled0"));
  applet.RemoveConfigLogGroup(first);
  EXPECT_TRUE(applet.IsModified());
  EXPECT_EQ(applet.AddConfigLogGroup(nullptr)->Get().Name, CString(u"Untitled"));

  // The refusal opens a message box, which this object captures so that the test does not wait for
  // a user.
  nx::ui::ScriptedMessageBoxes boxes;
  CConfigLogGroup copy = second->Get();
  // Differs from the existing "Untitled0" in case alone, which is enough to be refused.
  copy.Name = u"untitled0";
  EXPECT_EQ(applet.AddConfigLogGroup(&copy), nullptr);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Log group 'untitled0' already exists.");
  // The refused copy left the session with "Untitled" and "Untitled0".
  EXPECT_EQ(applet.LogGroups().GetCount(), 2);
  copy.Name = u"Copy";
  ASSERT_NE(applet.AddConfigLogGroup(&copy), nullptr);
  EXPECT_EQ(applet.LogGroups().GetCount(), 3);
}

// A file that cannot be parsed makes the load fail and leaves the session empty. Its bytes must
// survive under another name, since a later save would write the empty session over them.
TEST_F(AppletTest, AFileThatDoesNotLoadIsSetAsideNotOverwritten) {
  // The elements are never closed, so the text is not well-formed XML.
  const std::string broken = "<?xml version=\"1.0\"?><Configuration><LogGroupList><LogGroup>";
  folder.WriteAll("project.xml", broken);
  CTabloggerApplet applet(Folder());
  EXPECT_EQ(applet.Initialize(Config().c_str(), Schema().c_str(), 0), 0);
  EXPECT_EQ(applet.LogGroups().GetCount(), 0);
  ASSERT_FALSE(applet.SetAsidePath().empty());
  EXPECT_EQ(folder.ReadAll("project.xml.unreadable"), broken);
  // Without reload this saves the session to its path, and the copy set aside must stay as it was.
  applet.OnConfigFileChange(Config().c_str(), 0);
  EXPECT_EQ(folder.ReadAll("project.xml.unreadable"), broken);

  // A second one does not replace the first.
  folder.WriteAll("project.xml", broken + "again");
  EXPECT_EQ(applet.Load(Config().c_str()), 0);
  EXPECT_EQ(folder.ReadAll("project.xml.unreadable"), broken);
  // The second copy gets a number after the suffix, so both unreadable files remain.
  EXPECT_EQ(folder.ReadAll("project.xml.unreadable1"), broken + "again");
}

// Events are kept by source name: the two names of the plug-in pass, while another name or a null
// source is dropped without an entry.
TEST_F(AppletTest, EventsOfTheRuntimeAndTheConfiguratorAreKept) {
  CTabloggerApplet applet(Folder());
  ASSERT_EQ(applet.Initialize(Config().c_str(), Schema().c_str(), 0), 1);
  applet.AddEvent(u"Tablogger Runtime", u"started", 0);
  applet.AddEvent(u"Tablogger Configurator", u"loaded", 1);
  applet.AddEvent(u"Modbus", u"not ours", 2);
  applet.AddEvent(nullptr, u"nobody's", 2);
  ASSERT_EQ(applet.Events().GetEventCount(), 2u);
  EventEntry entry;
  // Entries count from zero in order of arrival, so index 1 is the configurator's event.
  ASSERT_TRUE(applet.Events().GetEvent(1, entry));
  EXPECT_EQ(entry.source, CString(u"Tablogger Configurator"));
  EXPECT_EQ(entry.text, CString(u"loaded"));
  EXPECT_EQ(entry.level, 1u);
  // A reload keeps the store.
  applet.Load(Config().c_str());
  applet.AddEvent(u"Tablogger Runtime", u"reloaded", 0);
  // Two events from before the load and one after it make three.
  EXPECT_EQ(applet.Events().GetEventCount(), 3u);
}

}  // namespace
}  // namespace nx::tablogger
