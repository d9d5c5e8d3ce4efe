/*
 * Exercises opening, saving, copying and replacing projects through CProjectFileOperations, with a
 * recording host in place of the application. A test builds the sample project, calls an
 * operation, and then checks four results: the calls the host received, the logged events, the
 * message boxes and the files left in the scratch folder. The event log and the host's lists keep
 * growing during a test, so tests clear them between steps when only the later step matters. One
 * test runs a second thread as the user-interface thread to see which work is handed to it.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/ui_thread.h"
#include "server/project/files/file_texts.h"
#include "server/project/files/project_file_operations.h"
#include "server/project/files/tests/files_test_support.h"

namespace nx::project::files::test {
namespace {

// The application's side: records what the operations ask of it.
class RecordingHost final : public ProjectFileHost {
 public:
  void StopServingModules() override { calls.push_back("stop"); }
  void StartServingModules() override { calls.push_back("start"); }
  void CloseProjectViews() override { calls.push_back("close views"); }
  void ReloadProjectViews() override { calls.push_back("reload views"); }
  void RepaintMainWindow() override { calls.push_back("repaint"); }
  void OnProjectSaved() override {
    calls.push_back("saved");
    NoteThread();
  }
  void AddToRecentFiles(const WCHAR* path) override {
    recent.emplace_back(path);
    NoteThread();
  }
  void SetServiceDefaultProject(const WCHAR* path) override { serviceDefaultProject = path; }
  // Tests set the edition before a save; the initial 0 makes a save write no deployment list.
  int GetEditionCode() override { return edition; }

  std::vector<std::string> calls;
  std::vector<std::u16string> recent;
  std::u16string serviceDefaultProject;
  int edition = 0;

  // The threads that added to the recent-file list and told of the save.
  std::vector<std::thread::id> Threads() {
    // The threaded test polls this list while the user-interface thread adds to it, so both sides
    // take the lock and the caller gets a copy. The lock covers m_threads alone; calls and recent
    // are to be read when no other thread can be adding to them.
    std::lock_guard lock(m_threadLock);
    return m_threads;
  }

 private:
  void NoteThread() {
    std::lock_guard lock(m_threadLock);
    m_threads.push_back(std::this_thread::get_id());
  }
  std::mutex m_threadLock;
  std::vector<std::thread::id> m_threads;
};

class FileOperationsTest : public FilesTest {
 protected:
  FileOperationsTest() {
    operations.SetProgramFolder(folder.Root());
    std::filesystem::create_directories(paths::ToOs(folder.Root()) + "schemas");
    // Opening an XML project needs this schema in the program folder. copy_file throws when the
    // target exists, so the folder must not already hold a copy.
    std::filesystem::copy_file(NX_SCHEMA_DIR "/nexhost.xsd", paths::ToOs(folder.Root()) + "schemas/nexhost.xsd");
  }
  // Ends each text with a bar, so one box gives "text|" and a second, unexpected box makes the
  // comparison fail.
  std::u16string BoxTexts() {
    std::u16string texts;
    for (const auto& box : boxes.Boxes()) texts += box.text + u"|";
    return texts;
  }

  RecordingHost host;
  // Keeps references to the project and the host, so host has to be declared before it: members
  // are built in the order of their declaration and destroyed in reverse.
  CProjectFileOperations operations{project, host};
  ui::ScriptedMessageBoxes boxes;
};

TEST_F(FileOperationsTest, TheExtensionChoosesTheForm) {
  struct Case {
    std::string name;
    bool xml;
  };
  // None of these files exists, so the failure text tells which form was tried. The case of "XML"
  // does not matter, and a name with another extension or none is taken as binary.
  const Case cases[] = {
      {"missing.XML", true}, {"missing.xml", true}, {"missing.opf", false}, {"missing.kdp", false}, {"missing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = Path(c.name);
    EXPECT_FALSE(operations.OpenProject(path.c_str()));
    const auto logged = TakeEvents();
    ASSERT_EQ(logged.size(), 1u);
    // The XML text is compared whole. The binary one is compared only at its start: formatted with
    // an empty argument it gives the fixed beginning, and rfind(..., 0) == 0 means the event
    // begins with it.
    if (c.xml)
      EXPECT_EQ(logged[0], MessageOf(kMsgXmlNotFound, path.c_str()));
    else
      EXPECT_EQ(logged[0].rfind(MessageOf(kMsgCannotOpenProject, u""), 0), 0u) << "event 1817";
  }
  EXPECT_EQ(boxes.Boxes().size(), 5u) << "each failure shows its box";
  // An empty path fails without an event. It is tried after the boxes are counted, so it has no
  // part in the five.
  EXPECT_FALSE(operations.OpenProject(u""));
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(FileOperationsTest, QuietModeLogsAndShowsNothing) {
  operations.SetQuiet(true);
  EXPECT_FALSE(operations.OpenProject(Path("missing.opf").c_str()));
  EXPECT_FALSE(operations.OpenProject(Path("missing.xml").c_str()));
  EXPECT_EQ(TakeEvents().size(), 2u);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FileOperationsTest, SaveAndOpenRestartTheServicesAndRememberTheFolder) {
  BuildSample();
  const std::u16string path = Path("plant.opf");
  ASSERT_TRUE(operations.SaveProject(path.c_str()));
  // A save does not stop or start the serving modules; the only call is the notice that the
  // project was saved.
  EXPECT_EQ(host.calls, std::vector<std::string>{"saved"});
  // paths::Folder ends with a separator and the remembered folder does not, so the last character
  // is cut off before comparing.
  EXPECT_EQ(
      operations.GetLastProjectFolder(),
      CString(std::u16string(paths::Folder(path)).c_str()).Left(static_cast<int>(paths::Folder(path).size()) - 1));
  // Only the calls are cleared here. The recent list is kept, which is why the path is expected
  // twice below: once from the save and once from the open.
  host.calls.clear();
  project.Reset();
  ASSERT_TRUE(operations.OpenProject(path.c_str()));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"start", "reload views"}));
  EXPECT_EQ(host.recent, (std::vector<std::u16string>{path, path}));
  EXPECT_TRUE(project.GetFlags() & CProject::kFlagStarted);
  // The loading event is the first one in the log, so neither the save nor the reset has logged
  // anything before it.
  EXPECT_EQ(TakeEvents().front(), MessageOf(kEvtLoadingProject, path.c_str()));
}

TEST_F(FileOperationsTest, ALoadThatFailsClearsTheProjectAndRestartsNothing) {
  // The file exists, so the failure comes from loading its contents and not from finding it. That
  // gives two events, with the load failure as the second, instead of the single event for a
  // missing file.
  WriteBytes("broken.opf", {0x10, 0x64, 0x02, 0x09, 4, 0, 0xFF});
  BuildSample();
  EXPECT_FALSE(operations.OpenProject(Path("broken.opf").c_str()));
  // The sample channel is gone: a load that fails part way leaves an empty new project, not the
  // former one. Compare the missing schema below, where the open is refused before the project is
  // touched.
  EXPECT_EQ(project.GetChannelTable().GetCount(), 0);
  EXPECT_EQ(project.GetFlags(), CProject::kFlagNew);
  EXPECT_TRUE(host.calls.empty());
  const auto logged = TakeEvents();
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[1], MessageOf(kMsgProjectLoadFailed));
  EXPECT_EQ(BoxTexts(), MessageOf(kMsgProjectLoadFailed) + u"|");
}

TEST_F(FileOperationsTest, AnXmlOpenWithoutTheServersSchemaLoadsNothing) {
  BuildSample();
  ASSERT_TRUE(operations.SaveProject(Path("plant.xml").c_str()));
  // The schema goes only after the save, so the project file itself is complete and the missing
  // schema is the one reason for the refusal.
  std::filesystem::remove(paths::ToOs(operations.GetSchemaFolder()) + "nexhost.xsd");
  TakeEvents();
  EXPECT_FALSE(operations.OpenProject(Path("plant.xml").c_str()));
  const std::u16string schema = operations.GetSchemaFolder() + u"nexhost.xsd";
  EXPECT_EQ(TakeEvents(), (std::vector<std::u16string>{MessageOf(kEvtSchemaMissing, schema.c_str()),
                                                       MessageOf(kEvtXmlNotOpened, Path("plant.xml").c_str())}));
  EXPECT_EQ(project.GetChannelTable().GetCount(), 1) << "the running project stays";
}

TEST_F(FileOperationsTest, AnXmlProjectOpensAgainstTheSchemaFolder) {
  BuildSample();
  ASSERT_TRUE(operations.SaveProject(Path("plant.xml").c_str()));
  // Empties the project, so that the tag found below can only have come from the file.
  project.Reset();
  ASSERT_TRUE(operations.OpenProject(Path("plant.xml").c_str()));
  EXPECT_NE(project.FindTag(u"Channel1.Device1.Counter"), nullptr);
}

// A refused XML project says why in its event: the element and the rule it broke.
TEST_F(FileOperationsTest, ARefusedXmlProjectSaysWhy) {
  const std::string text =
      "<?xml version=\"1.0\"?>\n<nexhost:Project xmlns:nexhost=\"http://nexhost.local/schemas/nexhost\">\n"
      "<nexhost:ChannelList>\n<nexhost:Channel>\n<nexhost:Name>Building</nexhost:Name>\n"
      "<nexhost:Driver>BACnet</nexhost:Driver>\n</nexhost:Channel>\n</nexhost:ChannelList>\n</nexhost:Project>\n";
  WriteBytes("building.xml", std::vector<std::uint8_t>(text.begin(), text.end()));
  const std::u16string path = Path("building.xml");
  EXPECT_FALSE(operations.OpenProject(path.c_str()));
  EXPECT_EQ(TakeEvents().back(),
            MessageOf(kEvtXmlLoadFailed, path.c_str(),
                      u"Line = 4, Element = nexhost:Channel, Reason = A channel of driver 'BACnet' needs the element "
                      u"'Ethernet'."));
}

TEST_F(FileOperationsTest, BackupsReplaceOneCopyPerFileName) {
  operations.SetBackupEnabled(true);
  BuildSample();
  const std::u16string path = Path("plant.opf");
  const std::string backup = paths::ToOs(folder.Root()) + "Project Backups/plant.opf.bak";
  ASSERT_TRUE(operations.SaveProject(path.c_str()));
  EXPECT_FALSE(std::filesystem::exists(backup)) << "nothing to back up the first time";
  const auto first = ReadBytes("plant.opf");
  project.SetTitleText(u"The second title");
  ASSERT_TRUE(operations.SaveProject(path.c_str()));
  ASSERT_TRUE(std::filesystem::exists(backup));
  EXPECT_EQ(std::filesystem::file_size(backup), first.size());
  // The backup must now hold the second save. "Third" is shorter than "Sample" and "The second
  // title" is longer, so a backup larger than the first file can be neither the old copy nor the
  // new project.
  project.SetTitleText(u"Third");
  ASSERT_TRUE(operations.SaveProject(path.c_str()));
  EXPECT_GT(std::filesystem::file_size(backup), first.size()) << "each save replaces the copy";
}

TEST_F(FileOperationsTest, ABackupThatCannotBeWrittenStopsTheSave) {
  operations.SetBackupEnabled(true);
  BuildSample();
  const std::u16string path = Path("plant.opf");
  // The first save has nothing to back up, so it succeeds and leaves the file that the second save
  // must not touch.
  ASSERT_TRUE(operations.SaveProject(path.c_str()));
  const auto before = ReadBytes("plant.opf");
  // A folder where the backup file would go.
  std::filesystem::create_directories(paths::ToOs(folder.Root()) + "Project Backups/plant.opf.bak");
  TakeEvents();
  project.SetTitleText(u"Changed");
  EXPECT_FALSE(operations.SaveProject(path.c_str()));
  // The bytes are unchanged because the backup is made before the project file is written, and its
  // failure ends the save.
  EXPECT_EQ(ReadBytes("plant.opf"), before);
  const auto logged = TakeEvents();
  ASSERT_EQ(logged.size(), 1u);
  const std::u16string backup = paths::Join(folder.Root() + u"Project Backups", u"plant.opf.bak");
  EXPECT_EQ(logged[0].rfind(MessageOf(kEvtBackupFailedWithText, backup.c_str(), u""), 0), 0u);
}

TEST_F(FileOperationsTest, ACopyLeavesTitlePathRecentFilesAndMarksAlone) {
  BuildSample();
  ASSERT_TRUE(operations.SaveProject(Path("plant.opf").c_str()));
  // Marks the project as modified, so that the test can see the copies leave the mark in place.
  project.SetFlags(project.GetFlags() | CProject::kFlagModified);
  host.calls.clear();
  host.recent.clear();
  for (const char* name : {"copy.opf", "copy.xml"}) {
    ASSERT_TRUE(operations.SaveProjectCopy(Path(name).c_str(), false, false)) << name;
    EXPECT_TRUE(Exists(name));
  }
  EXPECT_EQ(project.GetPath(), CString(Path("plant.opf").c_str()));
  EXPECT_TRUE(project.GetFlags() & CProject::kFlagModified);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(host.recent.empty());
  EXPECT_FALSE(operations.IsQuiet());
  // With true as the second argument the saved file becomes the project's own path; with false, as
  // above, the path stays plant.opf.
  ASSERT_TRUE(operations.SaveProjectCopy(Path("current.opf").c_str(), true, false));
  EXPECT_EQ(project.GetPath(), CString(Path("current.opf").c_str()));
}

// A save on a client's thread (the project-control object's) leaves the last folder, the
// recent-file list and the main window to the user-interface thread.
TEST_F(FileOperationsTest, ASaveOnAClientsThreadHandsTheRestToTheUserInterfaceThread) {
  RecordingHost threadHost;
  CProjectFileOperations files{project, threadHost};
  files.SetProgramFolder(folder.Root());
  std::atomic<bool> stop{false};
  std::promise<std::thread::id> registered;
  std::thread uiThread([&] {
    ui::RegisterUiThread();
    registered.set_value(std::this_thread::get_id());
    ui::RunMessageLoop([&] { return stop.load(); });
    ui::UnregisterUiThread();
  });
  // Waits until the other thread has registered as the user-interface thread. Without this the
  // save could run before there is a thread to hand the work to.
  const std::thread::id uiId = registered.get_future().get();
  BuildSample();
  const std::u16string path = Path("plant.opf");
  // The test's own thread plays the client here.
  EXPECT_TRUE(files.SaveProjectCopy(path.c_str(), true, false));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The save does not wait for the work it hands over, so the test polls for both notes, one from
  // the recent-file list and one from the save notice. The ten-second limit turns lost work into a
  // failed comparison instead of an endless wait.
  while (threadHost.Threads().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  stop = true;
  // The empty task gives a waiting loop something to handle, so that it looks at stop again and
  // ends; join would otherwise block.
  ui::PostToUiThread([] {});
  uiThread.join();
  EXPECT_EQ(threadHost.Threads(), (std::vector<std::thread::id>{uiId, uiId}));
  EXPECT_FALSE(files.GetLastProjectFolder().IsEmpty());
}

TEST_F(FileOperationsTest, AFailedSaveKeepsTheFormerFileAndTheMarks) {
  BuildSample();
  ASSERT_TRUE(operations.SaveProject(Path("plant.xml").c_str()));
  const auto before = ReadBytes("plant.xml");
  // Both marks are set by hand, so that losing either one in the failed save would show.
  project.SetFlags(CProject::kFlagHasFile | CProject::kFlagModified);
  // A driver-less channel cannot be written as XML.
  auto* orphan = new CChannel();
  // Built directly and not with AddChannel, which would give the channel a driver.
  orphan->SetName(u"Orphan");
  project.GetChannelTable().Add(orphan);
  TakeEvents();
  // A null path saves to the project's own path, here plant.xml, as the event checked below
  // confirms.
  EXPECT_FALSE(operations.SaveProject(nullptr));
  EXPECT_EQ(ReadBytes("plant.xml"), before);
  EXPECT_EQ(project.GetFlags(), CProject::kFlagHasFile | CProject::kFlagModified);
  EXPECT_EQ(TakeEvents().back(), MessageOf(kMsgCannotWriteProject, Path("plant.xml").c_str()));
}

TEST_F(FileOperationsTest, ReplaceClosesTheProjectAndOpensTheOtherWithoutBoxes) {
  BuildSample();
  ASSERT_TRUE(operations.SaveProject(Path("plant.opf").c_str()));
  host.calls.clear();
  TakeEvents();
  // The current project is closed before the other file is tried, so a missing file still costs
  // the open project.
  EXPECT_FALSE(operations.ReplaceProject(Path("missing.xml").c_str()));
  // The service is given the path of the project that was closed, not that of the missing file.
  EXPECT_EQ(host.serviceDefaultProject, Path("plant.opf"));
  EXPECT_TRUE(operations.GetLastProjectFolder().IsEmpty());
  EXPECT_EQ(project.GetChannelTable().GetCount(), 0) << "a failed replace leaves an empty project";
  EXPECT_TRUE(boxes.Boxes().empty());
  // The order counts: views close before the modules stop, and they reload only after the modules
  // have started again. The restart happens although the open failed.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"close views", "stop", "start", "reload views", "repaint"}));
  EXPECT_EQ(TakeEvents().front(), MessageOf(kEvtClosingProject, Path("plant.opf").c_str()));

  EXPECT_TRUE(operations.ReplaceProject(Path("plant.opf").c_str()));
  EXPECT_EQ(project.GetChannelTable().GetCount(), 1);
}

TEST_F(FileOperationsTest, TheEditionChoosesTheDeploymentLists) {
  BuildSample();
  struct Case {
    int edition;
    std::vector<std::string> lists;
  };
  // Only the last extension is replaced, so plant.v2.opf gives plant.v2.opd and not plant.opd.
  // Edition 15 writes two lists and edition 0 writes none.
  const Case cases[] = {
      {9, {"plant.v2.opd"}}, {15, {"plant.v2.wcefiles", "plant.v2.files"}}, {21, {"plant.v2.wcefiles"}}, {0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    // Lists left by the previous case would be counted as written by this one. Removing a file
    // that is not there is no error.
    for (const char* list : {"plant.v2.opd", "plant.v2.wcefiles", "plant.v2.files"})
      std::filesystem::remove(OsPath(list));
    host.edition = c.edition;
    ASSERT_TRUE(operations.SaveProject(Path("plant.v2.opf").c_str()));
    int written = 0;
    for (const char* list : {"plant.v2.opd", "plant.v2.wcefiles", "plant.v2.files"}) written += Exists(list);
    // The count catches a list too many, and the loop after it catches a wrong one.
    EXPECT_EQ(written, static_cast<int>(c.lists.size()));
    for (const auto& list : c.lists) EXPECT_TRUE(Exists(list)) << list;
  }
}

}  // namespace
}  // namespace nx::project::files::test
