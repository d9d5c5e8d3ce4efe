// The data logger host over its stand-in: connecting both halves, the side file beside the
// project, its trip through binary projects, and the bounded event queue.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "common/odbc/password_protection.h"
#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "server/runtime/plugin_hosts/logger_host_callback.h"
#include "server/runtime/plugin_hosts/plugin_manager.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"
#include "server/runtime/plugin_hosts/tablogger_host.h"
#include "server/runtime/plugin_hosts/tests/plugin_test_support.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"

namespace nx::plugins::test {
namespace {

using stubs::Behaviour;
using Entries = std::vector<std::string>;

// Every file of a folder as it was each time something opened it: its permissions and its
// content. Each open waits until the file was looked at, so that nothing written and then
// replaced between two opens goes unseen. Watching opens needs root (Watching() is false
// otherwise).
class OpenedFiles {
 public:
  // One snapshot per open, so a file opened three times appears three times with whatever it held
  // at each moment. The mode stays 0 if fstat fails.
  struct Seen {
    std::string path;
    mode_t mode = 0;
    std::string content;
  };
  // The content class is what lets the watch hold an open back until it is answered. O_RDONLY
  // applies to the descriptors delivered with the events, and the non-blocking flag keeps a read
  // with nothing pending from stalling the serving thread.
  explicit OpenedFiles(const std::filesystem::path& folder)
      : m_watch(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY)) {
    if (m_watch < 0) return;
    // The mark covers files directly inside the folder, not those in deeper ones, and the folder
    // has to exist by now. From here on an open in it blocks until Serve() answers, so the thread
    // must follow at once.
    if (::fanotify_mark(m_watch, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder.c_str()) != 0) {
      ::close(m_watch);
      // Back to -1, so that Watching() is false and the destructor does not close the descriptor a
      // second time.
      m_watch = -1;
      return;
    }
    // The answers need a thread of their own: the opens being held come from the test's thread,
    // which could not answer itself while blocked in one.
    m_thread = std::thread([this] { Serve(); });
  }
  // The order matters: Serve() uses m_watch until it ends, so the descriptor is closed after the
  // join. The thread sees the flag at the latest after its 20 ms poll runs out.
  ~OpenedFiles() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
    if (m_watch >= 0) ::close(m_watch);
  }
  bool Watching() const { return m_watch >= 0; }
  std::vector<Seen> Files() {
    // The copy is made under the lock because the serving thread may append while the test asks.
    std::lock_guard lock(m_lock);
    return m_seen;
  }

 private:
  void Serve() {
    while (!m_stop.load()) {
      pollfd ready{m_watch, POLLIN, 0};
      // The short timeout exists to re-read m_stop; without it the destructor would wait for an
      // open that may not come. A failed poll is treated like a timeout.
      if (::poll(&ready, 1, 20) <= 0) continue;
      alignas(fanotify_event_metadata) char buffer[4096];
      const ssize_t length = ::read(m_watch, buffer, sizeof buffer);
      auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
      // One read can bring several events of varying length, hence the stepping macros. A failed
      // read gives a length of -1, for which FAN_EVENT_OK is false at once, so the buffer is not
      // looked at.
      for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
        // An event without a descriptor, such as a queue overflow, names no file and expects no
        // answer.
        if (event->fd < 0) continue;
        // Looking comes before the answer: once FAN_ALLOW is written the opener runs on and may
        // change the file. The answer names the event by its descriptor, so that is closed last.
        Look(event->fd);
        const fanotify_response allow{event->fd, FAN_ALLOW};
        if (::write(m_watch, &allow, sizeof allow) != sizeof allow) ADD_FAILURE() << "an open was not let through";
        ::close(event->fd);
      }
    }
  }
  void Look(int file) {
    Seen seen;
    std::error_code error;
    // An event carries a descriptor and no name; the link in /proc gives the path back. The
    // error_code form leaves the path empty on failure, where an exception on this thread would
    // end the whole test program.
    seen.path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file), error).string();
    struct stat status {};
    // The mask drops the file type and keeps the permission bits, so a regular file with mode 0600
    // is recorded as 0600.
    if (::fstat(file, &status) == 0) seen.mode = status.st_mode & 07777;
    char chunk[4096];
    for (off_t at = 0;;) {
      // Reads on until the end or an error, so a file longer than one chunk is captured whole:
      // 5000 bytes arrive as 4096 and then 904.
      const ssize_t read = ::pread(file, chunk, sizeof chunk, at);
      if (read <= 0) break;
      seen.content.append(chunk, static_cast<size_t>(read));
      at += read;
    }
    std::lock_guard lock(m_lock);
    m_seen.push_back(std::move(seen));
  }

  // Below zero means that nothing is watched and no thread was started.
  int m_watch;
  std::atomic<bool> m_stop{false};
  std::mutex m_lock;
  // Filled by the serving thread and read by the test's; both take m_lock first.
  std::vector<Seen> m_seen;
  std::thread m_thread;
};

class LoggerHostTest : public PlugInHostTest {
 protected:
  LoggerHostTest() : programFolder(nx::paths::FromOs(TempFolder().string() + "/")) {
    std::filesystem::create_directories(TempFolder() / "plugins");
    std::filesystem::create_symlink(NX_PLUGIN_STUBS_DIR "/plugins/tablogger.dll",
                                    TempFolder() / "plugins" / "tablogger.dll");
  }
  // Takes the project's file name with its extension, which stays in the result: "plant.opf" gives
  // "plant.opf.tablogger".
  std::filesystem::path SideFile(const std::string& project) const {
    return TempFolder() / "Project Backups" / (project + ".tablogger");
  }
  // A file that cannot be opened reads as an empty string, so a check that some text is absent
  // also holds for a file that does not exist.
  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The data logger's part of a binary project holding the configuration.
  static std::vector<BYTE> BinaryProject(const std::string& configuration) {
    const size_t size = configuration.size();
    // Six bytes precede the text: two zero bytes, then a four-byte count, low byte first. A text
    // of 300 bytes gives 0x2C, 0x01, 0, 0. The upper two count bytes are fixed at zero, so the
    // text has to stay below 65536 bytes.
    std::vector<BYTE> bytes = {0, 0, static_cast<BYTE>(size), static_cast<BYTE>(size >> 8), 0, 0};
    bytes.insert(bytes.end(), configuration.begin(), configuration.end());
    return bytes;
  }
  // Saves the side file into an XML project and loads it back from there.
  bool ThroughXmlProject(CTabloggerHost& host) {
    CPlugInManager manager;
    manager.Add(&host);
    const std::filesystem::path path = TempFolder() / "project.xml";
    if (!SaveProjectXml(manager, path)) return false;
    // Without the removal a load that wrote nothing would go unnoticed, since the old side file
    // would still be there. The name is fixed, so the host must not have been moved to another
    // project before.
    std::filesystem::remove(SideFile("plant.opf"));
    return LoadProjectXml(manager, path, u"tablogger");
  }
  ScopedFolder programFolder;
  CLSID clsid{};
};

TEST_F(LoggerHostTest, StartConnectsBothHalvesOnTheSideFile) {
  CTabloggerHost host(server, clsid);
  host.Start();
  ASSERT_TRUE(host.IsConnected());
  // The list is compared in order: both halves are connected before either is initialised, and the
  // runtime goes before the applet each time.
  EXPECT_EQ(stubs::Entries(),
            (Entries{"fn_ConnectRuntime", "fn_ConnectApplet", "Runtime.Initialize", "Applet.Initialize"}));
  EXPECT_EQ(std::u16string(host.GetSidePath()), nx::paths::FromOs(SideFile("plant.opf").string()));
  EXPECT_TRUE(std::filesystem::is_directory(TempFolder() / "Project Backups"));
  EXPECT_NE(host.GetRunningTagTree(), nullptr);

  // The unnamed stream closes at the end of the statement, so the text is on disk before the stop.
  std::ofstream(SideFile("plant.opf")) << "<Configuration/>";
  // The argument makes the stop final, which is why the next Start() leaves the host unconnected.
  host.Stop(true);
  EXPECT_FALSE(host.IsConnected());
  EXPECT_FALSE(std::filesystem::exists(SideFile("plant.opf"))) << "the side file goes with the stop";
  host.Start();
  EXPECT_FALSE(host.IsConnected());
  EXPECT_TRUE(log.Contains(u"Starting plug-in 'Data Logger'"));
  EXPECT_TRUE(log.Contains(u"Stopping plug-in 'Data Logger'"));
}

TEST_F(LoggerHostTest, PlugInThatDoesNotComeUpIsReportedAndNotConnected) {
  CTabloggerHost host(server, clsid);
  // The applet is the last of the four steps, so its answer of 0 fails a start whose earlier steps
  // went through.
  stubs::Plan("Applet.Initialize", {Behaviour::Answer, 0});
  host.Start();
  EXPECT_FALSE(host.IsConnected());
  EXPECT_TRUE(log.Contains(u"'Data Logger' failed to start"));
  // Restores the good answer so that the second failure can come from the throwing connect call
  // alone. The second Start() also shows that a failed start is not final: the host calls the
  // plug-in again.
  stubs::Plan("Applet.Initialize", {Behaviour::Answer, 1});
  stubs::Plan("fn_ConnectRuntime", {Behaviour::Throw, 1});
  host.Start();
  EXPECT_FALSE(host.IsConnected());
  EXPECT_TRUE(log.Contains(u"failed in 'fn_ConnectRuntime'"));
}

TEST_F(LoggerHostTest, EventsQueueUpToALimitAndReachTheAppletOnConfigure) {
  CTabloggerHost host(server, clsid);
  log.AddEvent(0, u"no source", nullptr);  // the test log names the server as source
  // Together with the event before, 151 are logged ahead of the start, more than the queue takes;
  // the surplus must not make it grow.
  for (int i = 0; i < 150; ++i) log.AddEvent(0, (u"event " + std::u16string(1, u'A' + i % 26)).c_str(), u"Driver");
  EXPECT_EQ(host.GetQueuedEventCount(), CTabloggerHost::kMaxQueuedEvents);
  host.Configure(nullptr);
  EXPECT_EQ(host.GetQueuedEventCount(), CTabloggerHost::kMaxQueuedEvents) << "not connected: kept";

  host.Start();
  host.Configure(nullptr);
  EXPECT_EQ(host.GetQueuedEventCount(), 0u);
  int delivered = 0;
  // Counts deliveries among the recorded calls. The expectation below is a lower bound because
  // Start() logs an event itself, which may reach the applet as well.
  for (const stubs::Call& call : stubs::Calls()) delivered += call.entry == "Applet.AddEvent" ? 1 : 0;
  EXPECT_GE(delivered, static_cast<int>(CTabloggerHost::kMaxQueuedEvents));
  // The window is opened after the queue was handed over, so it comes up with the earlier events
  // already delivered.
  EXPECT_EQ(stubs::Entries().back(), "Applet.OpenWindow");
  // Forgets the earlier calls, so the list below proves that an event logged while connected goes
  // to the applet directly and once.
  stubs::Reset();
  log.AddEvent(1, u"while connected", u"Driver");
  EXPECT_EQ(stubs::Entries(), (Entries{"Applet.AddEvent"}));
}

TEST_F(LoggerHostTest, SideFileTravelsThroughABinaryProject) {
  CTabloggerHost host(server, clsid);
  host.Start();
  CMemFile project;
  ASSERT_TRUE(host.SaveBinary(&project, 0));
  std::vector<BYTE> bytes = project.Detach();
  const std::string configuration = "<Configuration/>";
  ASSERT_EQ(bytes.size(), 6 + configuration.size());
  EXPECT_EQ(std::string(bytes.begin() + 6, bytes.end()), configuration);
  // Starts at 1 so that the 0 expected afterwards must have been written by HasData().
  int modified = 1;
  EXPECT_TRUE(host.HasData(&modified));
  EXPECT_EQ(modified, 0) << "just saved";

  // Removed so that the text found afterwards can only come from the load.
  std::filesystem::remove(SideFile("plant.opf"));
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_TRUE(host.LoadBinary(&in, 0));
  EXPECT_EQ(Contents(SideFile("plant.opf")), configuration);

  // A count beyond the file's end copies what is there; one beyond the limit fails.
  std::vector<BYTE> claims = {0, 0, 0xFF, 0, 0, 0, 'x', 'y'};
  // The count bytes say 255 while two bytes follow. The load succeeds and replaces the longer text
  // of the step before, so nothing of that may remain behind "xy".
  CMemFile shortFile(claims.data(), static_cast<UINT>(claims.size()));
  ASSERT_TRUE(host.LoadBinary(&shortFile, 0));
  EXPECT_EQ(Contents(SideFile("plant.opf")), "xy");
  std::vector<BYTE> huge = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  CMemFile hugeFile(huge.data(), static_cast<UINT>(huge.size()));
  EXPECT_FALSE(host.LoadBinary(&hugeFile, 0));
}

TEST_F(LoggerHostTest, RehomeMovesTheSideFileAndTellsBothHalves) {
  CTabloggerHost host(server, clsid);
  host.Start();
  std::ofstream(SideFile("plant.opf")) << "<Configuration/>";
  // Only the file name of the new path shows in the side file's name; the file stays in the same
  // backup folder whatever folder the project is in.
  host.Rehome(u"/projects/renamed.opf");
  EXPECT_FALSE(std::filesystem::exists(SideFile("plant.opf")));
  EXPECT_EQ(Contents(SideFile("renamed.opf")), "<Configuration/>");
  const auto calls = stubs::Entries();
  // Exactly one notice for each half: none would leave that half on the old path, and a second
  // would mean that the move was announced twice.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Runtime.OnConfigFileChange"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Applet.OnConfigFileChange"), 1);
}

TEST_F(LoggerHostTest, UntitledProjectUsesTheUntitledName) {
  // Set before the host exists, so that the empty path holds from construction through the start.
  server.projectPath = u"";
  CTabloggerHost host(server, clsid);
  host.Start();
  EXPECT_EQ(std::u16string(host.GetSidePath()), nx::paths::FromOs(SideFile("Untitled").string()));
}

TEST_F(LoggerHostTest, CallbackAnswersTheStubsPublishedTagsAndLogs) {
  CTabloggerHost host(server, clsid);
  host.Start();
  auto* runtime = static_cast<ILoggerHostCallback*>(stubs::GetCallback("tablogger.runtime"));
  ASSERT_NE(runtime, nullptr);
  CTag* rows = runtime->CreateTag(u"Logger.Group1", u"RowsWritten", DATATYPE_DWORD, FALSE, nullptr);
  ASSERT_NE(rows, nullptr);
  runtime->SetDWord(rows, 12);
  PlugInTagTree* tree = host.GetRunningTagTree();
  ASSERT_NE(tree, nullptr);
  // The dotted group path and the tag name join into one path, and the lookup must give the very
  // tag that was created, not a copy.
  EXPECT_EQ(tree->FindTag(u"Logger.Group1.RowsWritten"), rows);
  // The tag is gone after this, so rows must not be used again.
  EXPECT_TRUE(runtime->DeleteTag(rows));
  EXPECT_EQ(tree->FindGroup(u"Logger"), nullptr) << "the empty auto-generated chain goes with its last tag";
  // The text holds percent signs on purpose: it has to be logged as it is, because using it as a
  // format would read an argument that was not passed.
  runtime->LogEvent(u"Data Logger", u"100% of %s rows", 0);
  EXPECT_EQ(log.Events().back().text, u"100% of %s rows");
  EXPECT_FALSE(runtime->ShowHelp(nullptr, 1, 0)) << "not a window";
}

}  // namespace
}  // namespace nx::plugins::test

namespace nx::plugins::test {
namespace {

// The side file holds the data sources' logins: however the host writes it, it is readable by
// the server's account only.
TEST_F(LoggerHostTest, EverySideFileTheHostWritesIsReadableByItsOwnerOnly) {
  // Looks at the bits of group and others and ignores the owner's. A file that does not exist has
  // unknown permissions, in which these bits are set, so it fails the check too.
  const auto ownerOnly = [](const std::filesystem::path& path) {
    const auto permissions = std::filesystem::status(path).permissions();
    return (permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all)) ==
           std::filesystem::perms::none;
  };
  CTabloggerHost host(server, clsid);
  host.Start();
  ASSERT_TRUE(ThroughXmlProject(host));
  EXPECT_TRUE(ownerOnly(SideFile("plant.opf"))) << "from an XML project";

  std::vector<BYTE> bytes = {0, 0, 2, 0, 0, 0, 'x', 'y'};
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  // The file is removed first so that the binary load has to create it and cannot inherit the
  // permissions the XML load gave it.
  std::filesystem::remove(SideFile("plant.opf"));
  ASSERT_TRUE(host.LoadBinary(&in, 0));
  EXPECT_TRUE(ownerOnly(SideFile("plant.opf"))) << "from a binary project";

  // The move is checked as well because the file under the new name could have been made by
  // copying, with permissions of its own.
  host.Rehome(u"/projects/renamed.opf");
  EXPECT_TRUE(ownerOnly(SideFile("renamed.opf"))) << "moved with the project";
}

// A project that holds a data source password in the clear (written before passwords were
// sealed, or by hand) puts it into the side file sealed, as the data logger saves it.
TEST_F(LoggerHostTest, PlainPasswordsOfAProjectReachTheSideFileSealed) {
  CTabloggerHost host(server, clsid);
  host.Start();
  // The first password contains an entity and a character reference, so it also shows that the
  // decoded text is sealed, not its XML spelling. The second data source has an empty password.
  const std::string configuration =
      "<tl:Configuration xmlns:tl=\"urn:logger\"><tl:LogGroupList><tl:LogGroup><tl:DataSource><tl:Name>pg</tl:Name>"
      "<tl:User>u</tl:User><tl:Password>s3cr&amp;t &#233;</tl:Password></tl:DataSource></tl:LogGroup><tl:LogGroup>"
      "<tl:DataSource><tl:Password/></tl:DataSource></tl:LogGroup></tl:LogGroupList></tl:Configuration>";
  std::vector<BYTE> bytes = BinaryProject(configuration);
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_TRUE(host.LoadBinary(&in, 0));
  const std::string side = Contents(SideFile("plant.opf"));
  EXPECT_EQ(side.find("s3cr"), std::string::npos) << side;
  // 13 is the length of the opening tag. The search finds the first data source; the empty element
  // of the second is spelt differently and does not match.
  const size_t start = side.find("<tl:Password>") + 13;
  const std::string sealed = side.substr(start, side.find("</tl:Password>") - start);
  // A second key object on the key file beside the side files must open what the host sealed, so
  // the key has to be on disk and not just in the host's memory.
  nx::odbc::PasswordProtection key(nx::paths::FromOs((TempFolder() / "Project Backups" / "tablogger.key").string()));
  EXPECT_EQ(std::u16string(key.Unprotect(CString(nx::paths::FromOs(sealed).c_str()))), u"s3cr&t \u00e9");
  EXPECT_NE(side.find("<tl:Password/>"), std::string::npos) << "an empty password stays empty";
  int modified = 1;
  host.HasData(&modified);
  EXPECT_EQ(modified, 0) << "sealing is part of the load";

  // Sealed passwords are kept as they are.
  std::vector<BYTE> sealedBytes = BinaryProject(side);
  CMemFile reload(sealedBytes.data(), static_cast<UINT>(sealedBytes.size()));
  ASSERT_TRUE(host.LoadBinary(&reload, 0));
  EXPECT_EQ(Contents(SideFile("plant.opf")), side);
}

// A project's plain password is sealed before anything of the side file is written: no
// file beside it, not the staging copy either, ever holds the password in the clear or is
// readable by others, from a binary project or from an XML one.
TEST_F(LoggerHostTest, NoCopyOfTheSideFileEverHoldsAPlainPasswordOrIsReadableByOthers) {
  CTabloggerHost host(server, clsid);
  host.Start();
  const std::string configuration =
      "<tl:Configuration xmlns:tl=\"urn:logger\"><tl:LogGroupList><tl:LogGroup><tl:DataSource><tl:Name>pg</tl:Name>"
      "<tl:Password>s3cret</tl:Password></tl:DataSource></tl:LogGroup></tl:LogGroupList></tl:Configuration>";
  CPlugInManager manager;
  manager.Add(&host);
  const std::filesystem::path project = TempFolder() / "project.xml";
  std::ofstream(SideFile("plant.opf")) << configuration;
  ASSERT_TRUE(SaveProjectXml(manager, project));
  // This plain copy was written by the test itself, so it has to be gone before the watch starts.
  std::filesystem::remove(SideFile("plant.opf"));
  {
    // The XML project lies one folder higher and is not watched, so the password in it does not
    // count. The inner scope ends the watch before the last look at the side file.
    OpenedFiles opened(TempFolder() / "Project Backups");
    if (!opened.Watching()) GTEST_SKIP() << "watching opens needs root";
    std::vector<BYTE> bytes = BinaryProject(configuration);
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_TRUE(host.LoadBinary(&in, 0));
    ASSERT_TRUE(LoadProjectXml(manager, project, u"tablogger"));
    const std::vector<OpenedFiles::Seen> files = opened.Files();
    // Guards the loop below, which would pass without checking anything if no open had been seen.
    EXPECT_FALSE(files.empty());
    for (const OpenedFiles::Seen& file : files) {
      EXPECT_EQ(file.content.find("s3cret"), std::string::npos) << file.path;
      // A newly created file is empty when it is opened for writing, so its mode is judged from
      // the first open that finds content.
      if (!file.content.empty()) {
        EXPECT_EQ(file.mode & 077, 0u) << file.path;
      }
    }
  }
  EXPECT_EQ(Contents(SideFile("plant.opf")).find("s3cret"), std::string::npos);
}

// A first start in a fresh program folder loads the project before the data logger starts:
// the side file's folder is made for the load, and the configuration of the project reaches
// the side file, from a binary project or from an XML one.
TEST_F(LoggerHostTest, AProjectLoadedInAFreshProgramFolderReachesTheSideFile) {
  const std::string configuration = "<Configuration><Title>First start</Title></Configuration>";
  {
    CTabloggerHost host(server, clsid);
    // The rest proves something only if neither the fixture nor the constructor made the folder.
    ASSERT_FALSE(std::filesystem::exists(TempFolder() / "Project Backups"));
    std::vector<BYTE> bytes = BinaryProject(configuration);
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_TRUE(host.LoadBinary(&in, 0));
    EXPECT_EQ(Contents(SideFile("plant.opf")), configuration);
    // The start must take over the side file the load wrote; a start that began with a blank one
    // would lose the project's configuration.
    host.Start();
    EXPECT_EQ(Contents(SideFile("plant.opf")), configuration);
    CPlugInManager manager;
    manager.Add(&host);
    ASSERT_TRUE(SaveProjectXml(manager, TempFolder() / "project.xml"));
    host.Stop(true);
  }
  // The final stop removes the side file; this removes the folder and what else is in it, so that
  // the XML load below meets a fresh program folder again.
  std::filesystem::remove_all(TempFolder() / "Project Backups");
  CTabloggerHost host(server, clsid);
  CPlugInManager manager;
  manager.Add(&host);
  // This host has not been started, so the load must manage without a connected plug-in.
  ASSERT_TRUE(LoadProjectXml(manager, TempFolder() / "project.xml", u"tablogger"));
  EXPECT_NE(Contents(SideFile("plant.opf")).find("Line1"), std::string::npos) << "what the applet saved";
}

TEST_F(LoggerHostTest, SideFileTravelsThroughAnXmlProject) {
  CTabloggerHost host(server, clsid);
  host.Start();
  ASSERT_TRUE(ThroughXmlProject(host));
  // The side file was deleted between save and load, so what is read here came out of the XML
  // project. The second check looks for text inside the configuration, which a bare root element
  // would not have.
  const std::string side = Contents(SideFile("plant.opf"));
  EXPECT_NE(side.find("Configuration"), std::string::npos) << side;
  EXPECT_NE(side.find("Line1"), std::string::npos) << side;
}

}  // namespace
}  // namespace nx::plugins::test
