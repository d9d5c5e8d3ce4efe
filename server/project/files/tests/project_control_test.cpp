/*
 * Drives the COM object through which a container saves, loads and names the project, and checks
 * its result codes and reference counts. The control is given the id of a second thread that plays
 * the application's main thread and runs replace requests posted to it. That thread must have its
 * message queue before its id is handed out, and it must outlive the control. The fixture holds
 * one reference for the length of each test, so every further reference a test takes has to be
 * released there.
 */
#include "server/project/files/project_control.h"

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/com/task_memory.h"
#include "platform/paths/paths.h"
#include "platform/sync/current_thread.h"
#include "platform/sync/message_queue.h"
#include "server/project/files/project_file_operations.h"
#include "server/project/files/tests/files_test_support.h"

namespace nx::project::files::test {
namespace {

// Stands for the outer object and only counts. It is a member of the fixture, so Release must not
// delete it when the count reaches zero.
class CountingOwner final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return static_cast<ULONG>(++refs); }
  ULONG Release() override { return static_cast<ULONG>(--refs); }
  int refs = 0;
};

// The application's main thread: runs posted replace requests until told to stop.
class MainThread {
 public:
  // Waits until the thread has published its id: the fixture passes Id() to the control right
  // afterwards, and zero would name no thread.
  explicit MainThread(CProjectFileOperations& files) : m_thread([this, &files] { Run(files); }) {
    while (m_id == 0) std::this_thread::yield();
  }
  // WM_QUIT makes GetMessageW return 0, which ends the loop in Run; without it the join would wait
  // forever.
  ~MainThread() {
    PostThreadMessageW(m_id, WM_QUIT, 0, 0);
    m_thread.join();
  }
  DWORD Id() const { return m_id; }

 private:
  void Run(CProjectFileOperations& files) {
    MSG message;
    // A thread gets its queue with its first message call, and posting to a thread without one
    // fails. The peek therefore has to come before m_id is set.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    m_id = GetCurrentThreadId();
    while (GetMessageW(&message, nullptr, 0, 0)) {
      if (message.message == kReplaceProjectMessage)
        RunReplaceRequest(files, *reinterpret_cast<ReplaceProjectRequest*>(message.lParam));
    }
  }

  // Must stay declared before m_thread. Members are initialised in this order, and the new thread
  // may write the id at once; a later initialisation to zero would erase it and leave the
  // constructor waiting.
  std::atomic<DWORD> m_id{0};
  std::thread m_thread;
};

class ProjectControlTest : public FilesTest {
 protected:
  ProjectControlTest() {
    files.SetProgramFolder(folder.Root());
    std::filesystem::create_directories(paths::ToOs(folder.Root()) + "schemas");
    std::filesystem::copy_file(NX_SCHEMA_DIR "/nexhost.xsd", paths::ToOs(folder.Root()) + "schemas/nexhost.xsd");
    // A new control starts with a count of zero, so this makes the fixture's own reference the
    // first one.
    control->AddRef();
  }
  // Runs before the members are destroyed, so the control goes while the project, the file
  // operations and the owner it was given still exist.
  ~ProjectControlTest() override { control->Release(); }
  // The caller owns the returned name and frees it with CoTaskMemFree. A null name is shown as
  // "(null)" to tell it from an empty one.
  std::u16string CurFile() {
    LPOLESTR name = nullptr;
    EXPECT_EQ(control->GetCurFile(&name), S_OK);
    std::u16string text = name != nullptr ? name : u"(null)";
    CoTaskMemFree(name);
    return text;
  }

  NoFileHost host;
  CProjectFileOperations files{project, host};
  MainThread mainThread{files};
  CountingOwner owner;
  CProjectControl* control = new CProjectControl(&owner, project, files, mainThread.Id());
};

TEST_F(ProjectControlTest, QueryInterfaceResults) {
  struct Case {
    const IID* iid;
    HRESULT want;
  };
  const Case cases[] = {{&IID_IUnknown, S_OK}, {&IID_IPersistFile, S_OK}, {&IID_IPersist, E_NOINTERFACE}};
  for (const auto& c : cases) {
    // Starts as a non-null value, so a refused query passes only if it sets the pointer to null.
    // IPersist is refused although IPersistFile derives from it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(control->QueryInterface(*c.iid, &object), c.want);
    EXPECT_EQ(object, c.want == S_OK ? static_cast<void*>(static_cast<IPersistFile*>(control)) : nullptr);
    if (object != nullptr) control->Release();
  }
  EXPECT_EQ(control->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
}

TEST_F(ProjectControlTest, TheOwnersCountFollowsThisObjects) {
  EXPECT_EQ(owner.refs, 1);
  EXPECT_EQ(control->AddRef(), 2u);
  EXPECT_EQ(owner.refs, 2);
  EXPECT_EQ(control->Release(), 1u);
  EXPECT_EQ(owner.refs, 1);
}

TEST_F(ProjectControlTest, ClassIdIsDirtyAndSaveCompleted) {
  // GetClassID reports success but writes nothing, which the unchanged first field shows.
  CLSID untouched{0x12345678, 0, 0, {}};
  EXPECT_EQ(control->GetClassID(&untouched), S_OK);
  EXPECT_EQ(untouched.Data1, 0x12345678u);
  EXPECT_EQ(control->SaveCompleted(u"x"), S_OK);
  project.SetFlags(CProject::kFlagHasFile);
  EXPECT_EQ(control->IsDirty(), S_FALSE);
  project.SetFlags(CProject::kFlagHasFile | CProject::kFlagModified);
  EXPECT_EQ(control->IsDirty(), S_OK);
}

TEST_F(ProjectControlTest, SavesUnderAPathAsACopyOrAsTheNewPath) {
  EXPECT_EQ(CurFile(), u"");
  EXPECT_EQ(control->Save(nullptr, TRUE), E_FAIL) << "a project never saved has no path";
  BuildSample();
  ASSERT_TRUE(files.SaveProject(Path("plant.opf").c_str()));
  EXPECT_EQ(control->Save(Path("copy.xml").c_str(), FALSE), S_OK);
  EXPECT_TRUE(Exists("copy.xml"));
  // Saving without the remember flag leaves the project's own path alone; the next save passes
  // TRUE and moves it to the new path.
  EXPECT_EQ(CurFile(), Path("plant.opf"));
  EXPECT_EQ(control->Save(Path("renamed.opf").c_str(), TRUE), S_OK);
  EXPECT_EQ(CurFile(), Path("renamed.opf"));
  EXPECT_EQ(control->Save(nullptr, TRUE), S_OK);
  EXPECT_EQ(control->GetCurFile(nullptr), E_INVALIDARG);
}

TEST_F(ProjectControlTest, LoadReplacesOnlyAnUnmodifiedProject) {
  BuildSample();
  ASSERT_TRUE(files.SaveProject(Path("plant.xml").c_str()));
  // The title now differs from the saved file, so it tells whether a load took place: it stays
  // "Changed" when the load is refused and returns to "Sample" when the file is read.
  project.SetTitleText(u"Changed");
  project.SetFlags(project.GetFlags() | CProject::kFlagModified);
  EXPECT_EQ(control->Load(Path("plant.xml").c_str(), 0), E_FAIL);
  EXPECT_EQ(project.GetTitle(), CString(u"Changed"));

  project.SetFlags(project.GetFlags() & ~CProject::kFlagModified);
  EXPECT_EQ(control->Load(Path("plant.xml").c_str(), 0), S_OK);
  EXPECT_EQ(project.GetTitle(), CString(u"Sample"));
  EXPECT_EQ(control->Load(Path("missing.xml").c_str(), 0), E_FAIL);
  EXPECT_EQ(control->Load(u"", 0), E_FAIL);
  EXPECT_EQ(control->Load(nullptr, 0), E_FAIL);
}

}  // namespace
}  // namespace nx::project::files::test
