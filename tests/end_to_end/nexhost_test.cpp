// The server program end to end: started on its default project "simdemo.opf", it serves the
// simulator's changing values to an OPC client and a DDE client, stops in order on SIGTERM,
// hands a second start over to the running one, and runs its one-shot switches.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/persist_file.h"
#include "platform/com/task_memory.h"
#include "platform/com/variant.h"
#include "platform/dde/tests/dde_peers.h"
#include "platform/opc/opc_common.h"
#include "platform/opc/opc_da.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"
#include "server/model/channels/channel_table.h"
#include "server/model/devices/device_table.h"
#include "server/model/dialogs/phone_book_dialog.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/host_resolver.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/modem/phone_book.h"
#include "server/project/external/external_configuration.h"
#include "server/project/project.h"
#include "server/runtime/app/app_commands.h"
#include "server/runtime/app/server_app.h"
#include "server/runtime/users/password.h"
#include "server/runtime/users/user.h"
#include "server/runtime/users/user_dialog_ids.h"
#include "server/runtime/users/user_table.h"
#include "server/ui/dialogs/dialog_ids.h"
#include "server/ui/main_window/status_bar.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/nexhost_main_window.h"
#include "tests/end_to_end/opc_group_client.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kReadyLine = "the configuration page is at http://127.0.0.1:";
// Well within the time a service manager gives a service to stop.
constexpr auto kStopLimit = 10s;

// The value of an item read from the group's cache.
std::optional<double> ReadCache(IOPCSyncIO* io, OPCHANDLE handle) {
  OPCITEMSTATE* states = nullptr;
  HRESULT* errors = nullptr;
  if (FAILED(io->Read(OPC_DS_CACHE, 1, &handle, &states, &errors))) return std::nullopt;
  std::optional<double> value;
  VARIANT number;
  VariantInit(&number);
  if (errors[0] == S_OK && SUCCEEDED(VariantChangeType(&number, &states[0].vDataValue, 0, VT_R8))) {
    value = number.dblVal;
  }
  VariantClear(&states[0].vDataValue);
  CoTaskMemFree(states);
  CoTaskMemFree(errors);
  return value;
}

// Reads until the value changed from the first one read; false when it did not in time.
template <typename Read>
bool SeesChangingValues(Read read) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  std::optional<std::string> first;
  while (std::chrono::steady_clock::now() < deadline) {
    ui::PumpMessages();
    const std::optional<std::string> value = read();
    if (value && !first) first = value;
    if (value && first && *value != *first) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// A copy of the default project in the program folder, under `name`.
std::filesystem::path CopyOfSimdemo(const ProgramFolder& folder, const char* name) {
  const std::filesystem::path copy = folder.Path() / name;
  std::filesystem::copy_file(std::filesystem::path(NX_PROGRAM_DIR) / "projects/simdemo.opf", copy);
  return copy;
}

// An OPC client's shutdown callback that, as a client whose calls are served on its own
// (here the main) thread, answers through that thread; it notes whether that thread served
// it and whether the main window was busy then.
class MainThreadShutdownSink final : public com::ComObject<IOPCShutdown> {
 public:
  explicit MainThreadShutdownSink(HWND frame) : m_frame(frame) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    return com::AnswerInterface(iid == IID_IUnknown || iid == IID_IOPCShutdown ? this : nullptr, object);
  }
  HRESULT ShutdownRequest(LPCWSTR) override {
    // A client that never answers.
    while (hang.load()) std::this_thread::sleep_for(10ms);
    served = ui::SendToUiThread(
                 [this] {
                   frameDisabled = IsWindowEnabled(m_frame) == FALSE;
                   return LRESULT{1};
                 },
                 10000)
                 .value_or(0) == 1;
    return S_OK;
  }
  std::atomic<bool> hang{false};
  std::atomic<bool> served{false};
  std::atomic<bool> frameDisabled{false};

 private:
  HWND m_frame;
};

// Waits until the application counts `count` clients (the DDE server counts its
// conversations on its own thread), serving the main thread meanwhile.
bool WaitForClients(CServerApp& app, DWORD count) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (app.GetClientCount() != count && std::chrono::steady_clock::now() < deadline) {
    ui::PumpMessages();
    std::this_thread::sleep_for(10ms);
  }
  return app.GetClientCount() == count;
}

// An OPC client of the application with a shutdown callback, until destroyed.
struct ShutdownClient {
  explicit ShutdownClient(CServerApp& app)
      : sink(com::ComPtr<MainThreadShutdownSink>::Share(new MainThreadShutdownSink(app.m_pMainWnd->m_hWnd))) {
    com::ComPtr<IConnectionPointContainer> container;
    connected =
        CoCreateInstance(app.GetAppClsid(), nullptr, CLSCTX_SERVER, IID_IOPCServer, server.ReceiveVoid()) == S_OK &&
        server->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid()) == S_OK &&
        container->FindConnectionPoint(IID_IOPCShutdown, point.Receive()) == S_OK &&
        point->Advise(sink.Get(), &cookie) == S_OK;
  }
  ~ShutdownClient() {
    if (connected) point->Unadvise(cookie);
  }
  com::ComPtr<MainThreadShutdownSink> sink;
  com::ComPtr<IOPCServer> server;
  com::ComPtr<IConnectionPoint> point;
  DWORD cookie = 0;
  bool connected = false;
};

TEST(NexhostTest, TheApplicationServesSimulatorValuesToOpcAndDdeClients) {
  ProgramFolder folder;
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  CServerApp& app = server.app;
  ASSERT_TRUE(server.started);
  ASSERT_TRUE(app.IsReady());
  EXPECT_FALSE(app.GetPageAddress().empty());

  {
    // The application entered COM on this thread, its main thread.
    OpcGroupClient client(app.GetAppClsid());
    const std::vector<OPCHANDLE> items = client.AddItems({{u"Simulator.Functions.Ramp"}});
    ASSERT_EQ(items.size(), 1u);
    com::ComPtr<IOPCSyncIO> io;
    ASSERT_EQ(client.Items()->QueryInterface(IID_IOPCSyncIO, io.ReceiveVoid()), S_OK);
    EXPECT_TRUE(SeesChangingValues([&]() -> std::optional<std::string> {
      const std::optional<double> value = ReadCache(io.Get(), items[0]);
      return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
    })) << "the ramp changes in the OPC client";
    io.Reset();
    EXPECT_EQ(client.RemoveGroup(), S_OK);
  }
  {
    dde::testing::Client client;
    // The topic is the alias of the simulator's device.
    HCONV conversation = client.Connect(u"nexdde", u"Demo");
    ASSERT_NE(conversation, nullptr);
    EXPECT_TRUE(client.Request(conversation, u"Ramp").has_value());
    // A hot link: the server sends each new value of the ramp.
    ASSERT_NE(client.Transact(conversation, u"Ramp", XTYP_ADVSTART), nullptr);
    std::size_t seen = 0;
    EXPECT_TRUE(SeesChangingValues([&]() -> std::optional<std::string> {
      const std::vector<dde::testing::Seen> data = client.Seen().Of(XTYP_ADVDATA);
      if (data.size() == seen) return std::nullopt;
      seen = data.size();
      return data.back().data;
    })) << "the ramp changes in the DDE client";
    DdeDisconnect(conversation);
  }
}

TEST(NexhostTest, AnOpcDeviceReadInASlowGroupReadsTheDeviceAtOnce) {
  ProgramFolder folder;
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  ASSERT_TRUE(server.started);
  com::ComPtr<IOPCServer> opc;
  ASSERT_EQ(CoCreateInstance(server.app.GetAppClsid(), nullptr, CLSCTX_SERVER, IID_IOPCServer, opc.ReceiveVoid()),
            S_OK);
  OPCHANDLE group = 0;
  DWORD revised = 0;
  com::ComPtr<IOPCItemMgt> items;
  ASSERT_EQ(opc->AddGroup(u"Slow", TRUE, 10000, 1, nullptr, nullptr, 0, &group, &revised, IID_IOPCItemMgt,
                          reinterpret_cast<LPUNKNOWN*>(items.Receive())),
            S_OK);
  OPCITEMDEF definition{nullptr, const_cast<LPWSTR>(u"Simulator.Functions.Ramp"), TRUE, 1, 0, nullptr, VT_EMPTY, 0};
  OPCITEMRESULT* results = nullptr;
  HRESULT* errors = nullptr;
  ASSERT_EQ(items->AddItems(1, &definition, &results, &errors), S_OK);
  OPCHANDLE item = results[0].hServer;
  CoTaskMemFree(results);
  CoTaskMemFree(errors);
  com::ComPtr<IOPCSyncIO> io;
  ASSERT_EQ(items->QueryInterface(IID_IOPCSyncIO, io.ReceiveVoid()), S_OK);
  // A tag that joins a slow scan is read soon; the next scan comes only after ten seconds.
  const auto firstValue = std::chrono::steady_clock::now() + 5s;
  while (!ReadCache(io.Get(), item) && std::chrono::steady_clock::now() < firstValue) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(ReadCache(io.Get(), item).has_value());

  for (int read = 0; read < 2; ++read) {
    SCOPED_TRACE(read);
    const auto started = std::chrono::steady_clock::now();
    OPCITEMSTATE* states = nullptr;
    ASSERT_EQ(io->Read(OPC_DS_DEVICE, 1, &item, &states, &errors), S_OK);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "read from the device, not at the next scan";
    EXPECT_EQ(errors[0], S_OK);
    EXPECT_EQ(states[0].wQuality, 0xC0);
    VariantClear(&states[0].vDataValue);
    CoTaskMemFree(states);
    CoTaskMemFree(errors);
  }
  io.Reset();
  items.Reset();
  EXPECT_EQ(opc->RemoveGroup(group, FALSE), S_OK);
}

// The interfaces the OPC server asks the application for: E_PENDING until the start-up ended
// (a client that comes early waits for it), then the project-control object.
TEST(NexhostTest, InterfacesWaitForTheEndOfTheStartup) {
  ProgramFolder folder;
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  CServerApp app;
  app.SetReadyWait(200);
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(app.CreateServerInterface(nullptr, IID_IPersistFile, &object), static_cast<HRESULT>(0x8000000A));
  EXPECT_EQ(object, nullptr);

  app.SetReadyWait(CServerApp::kReadyWaitMs);
  std::atomic<HRESULT> early{E_FAIL};
  std::thread client([&] {
    IPersistFile* control = nullptr;
    early = app.CreateServerInterface(nullptr, IID_IPersistFile, reinterpret_cast<void**>(&control));
    if (control != nullptr) control->Release();
  });
  ASSERT_TRUE(app.InitInstance());
  client.join();
  EXPECT_EQ(early.load(), S_OK) << "the early client got the object once the server was ready";
  void* other = nullptr;
  EXPECT_EQ(app.CreateServerInterface(nullptr, IID_IOPCServer, &other), E_NOINTERFACE);
  EXPECT_EQ(app.CreateServerInterface(nullptr, IID_IExternalConfiguration, &other), E_NOINTERFACE)
      << "not in the standard edition";
  app.SignalServiceStop();
  EXPECT_EQ(app.Run(), 0);
}

// The project the server starts with: the one named on the command line, else the general
// "Default Project", else "simdemo.opf" in the projects folder, else an empty project that is
// served all the same.
TEST(NexhostTest, TheStartupProjectCascade) {
  const std::string simdemo = std::filesystem::path(NX_PROGRAM_DIR).append("projects/simdemo.opf").string();
  struct Case {
    const char* name;
    bool withProjects;
    std::string ini;
    std::vector<std::string> arguments;
    std::string expectedPath;  // empty: an untitled project
  };
  const std::string missing = "/nonexistent/plant.opf";
  const Case cases[] = {
      {"argument", false, "", {simdemo}, simdemo},
      {"default project", false, "[General]\nDefault Project=" + simdemo + "\n", {}, simdemo},
      {"a failed default project falls through", true, "[General]\nDefault Project=" + missing + "\n", {}, "simdemo"},
      {"simdemo.opf", true, "", {}, "simdemo"},
      {"empty", false, "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(c.withProjects, c.ini);
    paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
    InProcessServer server(c.arguments);
    ASSERT_TRUE(server.started);
    CProject& project = server.app.GetProject();
    EXPECT_NE(project.GetFlags() & CProject::kFlagStarted, 0u) << "the runtime runs";
    const std::string path = text::Utf16ToUtf8(static_cast<const WCHAR*>(project.GetPath()));
    if (c.expectedPath.empty()) {
      EXPECT_EQ(path, "");
    } else {
      EXPECT_NE(path.find(c.expectedPath), std::string::npos) << path;
    }
  }
}

// A close of the main window of a server that COM started ("-opcrun") while an OPC client is
// connected only hides it; the last client's leave then closes the server, and "Exit
// Options" decide what becomes of a modified project: 0 asks and answers No after "Exit
// Timeout", 1 saves, 2 closes without saving, 3 keeps the server running. With 1 a save that
// fails (its backup cannot be made) keeps the project open with its changes.
TEST(NexhostTest, ExitOptionsDecideTheCloseOfAModifiedProject) {
  struct Case {
    int option;
    bool saved;
    bool running;
    bool saveFails = false;
  };
  for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, false}, Case{3, false, true},
                       Case{1, false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.option) + (c.saveFails ? " with a failing save" : ""));
    ProgramFolder folder(false, "[General]\nExit Options=" + std::to_string(c.option) + "\nExit Timeout=3\n" +
                                    (c.saveFails ? "Backup Project On Save=1\n" : ""));
    const std::filesystem::path plant = CopyOfSimdemo(folder, "plant.opf");
    if (c.saveFails) std::ofstream(folder.Path() / "Project Backups") << "a file where the backup folder goes";
    const auto before = std::filesystem::last_write_time(plant);
    paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
    InProcessServer server({"-opcrun", plant.string()});
    ASSERT_TRUE(server.started);
    CProject& project = server.app.GetProject();
    project.SetTitle(u"Changed while running");
    ASSERT_TRUE(project.IsModified());
    const HWND frame = server.app.m_pMainWnd->m_hWnd;
    {
      com::ComPtr<IOPCServer> client;
      ASSERT_EQ(
          CoCreateInstance(server.app.GetAppClsid(), nullptr, CLSCTX_SERVER, IID_IOPCServer, client.ReceiveVoid()),
          S_OK);
      SendMessageW(frame, WM_CLOSE, 0, 0);
      ASSERT_TRUE(IsWindow(frame)) << "hidden, not closed";
    }
    const auto left = std::chrono::steady_clock::now();
    const auto deadline = left + (c.running ? 1s : 15s);
    while (IsWindow(frame) && std::chrono::steady_clock::now() < deadline) {
      ui::PumpMessages();
      std::this_thread::sleep_for(10ms);
    }
    if (c.option == 0) {
      EXPECT_GE(std::chrono::steady_clock::now() - left, 3s) << "the question waited for its time-out";
    }
    EXPECT_EQ(IsWindow(frame) != FALSE, c.running) << "the server closed";
    EXPECT_EQ((project.GetFlags() & CProject::kFlagStarted) != 0, c.running);
    EXPECT_EQ(std::filesystem::last_write_time(plant) != before, c.saved);
    if (c.saveFails) {
      EXPECT_TRUE(project.IsModified()) << "the changes are kept";
      EXPECT_EQ(std::u16string(project.GetTitle()), u"Changed while running");
    }
  }
}

// A server hidden by a close while an OPC and a DDE client are connected stays up when the
// OPC client leaves and closes when the DDE client leaves too.
TEST(NexhostTest, AHiddenServerClosesWhenTheLastClientOfAnyKindLeaves) {
  ProgramFolder folder(true, "[General]\nExit Options=2\n");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server({"-opcrun"});
  ASSERT_TRUE(server.started);
  const HWND frame = server.app.m_pMainWnd->m_hWnd;
  dde::testing::Client dde;
  const HCONV conversation = dde.Connect(u"nexdde", u"Demo");
  ASSERT_NE(conversation, nullptr);
  ASSERT_TRUE(WaitForClients(server.app, 1));
  {
    com::ComPtr<IOPCServer> opc;
    ASSERT_EQ(CoCreateInstance(server.app.GetAppClsid(), nullptr, CLSCTX_SERVER, IID_IOPCServer, opc.ReceiveVoid()),
              S_OK);
    SendMessageW(frame, WM_CLOSE, 0, 0);
  }
  auto pumpWhileOpen = [&](std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (IsWindow(frame) && std::chrono::steady_clock::now() < deadline) {
      ui::PumpMessages();
      std::this_thread::sleep_for(10ms);
    }
  };
  pumpWhileOpen(1s);
  ASSERT_TRUE(IsWindow(frame)) << "the DDE client is still there";
  DdeDisconnect(conversation);
  pumpWhileOpen(15s);
  EXPECT_FALSE(IsWindow(frame)) << "the server closed";
}

// A project opened once is in the recent-file list of the next start; another thread's
// replace request (the project-control object's) runs on the main thread.
TEST(NexhostTest, TheRecentFileListAndReplacesFromOtherThreads) {
  ProgramFolder folder(false);
  const std::filesystem::path plant = CopyOfSimdemo(folder, "plant.opf");
  const std::filesystem::path line = CopyOfSimdemo(folder, "line.opf");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  auto pathOf = [](CServerApp& app) {
    return text::Utf16ToUtf8(static_cast<const WCHAR*>(app.GetProject().GetPath()));
  };
  {
    InProcessServer server({plant.string()});
    ASSERT_TRUE(server.started);
  }
  InProcessServer server;
  ASSERT_TRUE(server.started);
  EXPECT_EQ(pathOf(server.app), plant.string()) << "opened from the recent-file list";

  std::atomic<int> replaced{-1};
  std::thread client([&] { replaced = server.app.ReplaceProjectFromThread(paths::FromOs(line.string()).c_str()); });
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (replaced.load() < 0 && std::chrono::steady_clock::now() < deadline) {
    ui::PumpMessages();
    std::this_thread::sleep_for(10ms);
  }
  client.join();
  EXPECT_EQ(replaced.load(), 1);
  EXPECT_EQ(pathOf(server.app), line.string());
}

// A project just opened, binary or XML, reads as unmodified, although loading its channels and
// devices made their internal aliases again (the XML source of the default project has none).
TEST(NexhostTest, AFreshlyOpenedProjectIsNotModified) {
  ProgramFolder folder(false);
  const std::filesystem::path binary = CopyOfSimdemo(folder, "plant.opf");
  const std::filesystem::path xml = folder.Path() / "plant.xml";
  std::filesystem::copy_file(NX_DEFAULT_PROJECT_SOURCE, xml);
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  for (const std::filesystem::path& file : {binary, xml}) {
    SCOPED_TRACE(file.filename().string());
    InProcessServer server({file.string()});
    ASSERT_TRUE(server.started);
    ui::PumpMessages();
    CProject& project = server.app.GetProject();
    EXPECT_NE(project.GetAliasTable().Find(u"Simulator_Functions"), nullptr);
    EXPECT_FALSE(project.IsModified());
  }
}

// Save As proposes the project's name without its extension and saves under the chosen one;
// Open closes the project and opens the chosen file.
TEST(NexhostTest, SaveAsAndOpenCommands) {
  ProgramFolder folder(false);
  const std::filesystem::path plant = CopyOfSimdemo(folder, "plant.opf");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server({plant.string()});
  ASSERT_TRUE(server.started);
  auto pathOf = [&] { return text::Utf16ToUtf8(static_cast<const WCHAR*>(server.app.GetProject().GetPath())); };
  const std::string copy = (folder.Path() / "line2").string();
  {
    ui::ScriptedFileDialogs dialogs({paths::FromOs(copy)});
    server.app.OnFileSaveAs();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(text::Utf16ToUtf8(dialogs.Requests()[0].fileName), (folder.Path() / "plant").string());
  }
  EXPECT_TRUE(std::filesystem::exists(copy + ".opf"));
  EXPECT_EQ(pathOf(), copy + ".opf");
  {
    ui::ScriptedFileDialogs dialogs({paths::FromOs(plant.string())});
    server.app.OnFileOpen();
  }
  EXPECT_EQ(pathOf(), plant.string());
  EXPECT_NE(server.app.GetProject().GetFlags() & CProject::kFlagStarted, 0u);
}

// A project made in the session of one channel of a driver whose channels and devices carry
// settings records of their own, and one device, saves under Save As and opens again under
// Open with its channel and device.
TEST(NexhostTest, AProjectOfChannelsWithSettingsRecordsSavesAndOpensAgain) {
  for (const WCHAR* driverName : {u"Modbus Plus", u"Yaskawa Memobus Plus"}) {
    SCOPED_TRACE(text::Utf16ToUtf8(driverName));
    ProgramFolder folder(false);
    paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
    InProcessServer server;
    ASSERT_TRUE(server.started);
    CChannel* channel = AddChannelOf(server.app, driverName, u"Plant");
    ASSERT_NE(channel, nullptr);
    CDriver* driver = channel->GetDriver();
    auto* device = new CDevice(driver);
    device->SetName(u"Pump");
    device->SetModel(driver->GetModel(0)->GetName());
    device->SetId(u"DM.1.0.0.0.0");
    ASSERT_EQ(channel->AddDevice(device, false, nullptr, nullptr), 1);
    const std::string saved = (folder.Path() / "plant").string();
    {
      ui::ScriptedFileDialogs dialogs({paths::FromOs(saved)});
      server.app.OnFileSaveAs();
    }
    ASSERT_TRUE(std::filesystem::exists(saved + ".opf"));
    {
      ui::ScriptedFileDialogs dialogs({paths::FromOs(saved + ".opf")});
      ui::ScriptedMessageBoxes boxes;
      server.app.OnFileOpen();
      for (const ui::MessageBoxRequest& box : boxes.Boxes()) ADD_FAILURE() << text::Utf16ToUtf8(box.text);
    }
    CProject& project = server.app.GetProject();
    EXPECT_EQ(text::Utf16ToUtf8(static_cast<const WCHAR*>(project.GetPath())), saved + ".opf");
    auto* loaded = static_cast<CChannel*>(project.GetChannelTable().Find(u"Plant"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->GetDeviceTable()->Find(u"Pump"), nullptr);
  }
}

// Every command the main window routes to the application finds its handler there.
TEST(NexhostTest, TheApplicationHandlesItsCommands) {
  ProgramFolder folder;
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  ASSERT_TRUE(server.started);
  for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, kCmdFileSaveAs, kCmdProjectProperties,
                  ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, ID_HELP, kCmdRestartDde, kCmdRestartRuntime, kCmdClearEventLog,
                  kCmdUserLogin, kCmdUserLogout, kCmdUserManager, kCmdCreateShortcut}) {
    AFX_CMDHANDLERINFO info{};
    EXPECT_TRUE(server.app.OnCmdMsg(id, CN_COMMAND, nullptr, &info)) << id;
  }
}

// The log-in dialog makes the user it accepts the current user, whom the status bar names; a
// cancelled one changes nothing; the log-out brings the template user back.
TEST(NexhostTest, UsersLogInThroughTheDialogAndOut) {
  ProgramFolder folder;
  {
    users::CUserTable table;
    auto add = [&table](const WCHAR* name, const WCHAR* password, int right) {
      auto* user = new users::CUser();
      user->SetName(name);
      users::CPassword secret;
      secret.Set(password);
      user->SetPassword(secret);
      user->SetRightsWord(1u << right);
      table.Add(user);
    };
    add(u"Default User", u"", users::kRightTemplate);
    add(u"Operator", u"op-pw", users::kRightProject);
    ASSERT_TRUE(table.SaveFile(paths::FromOs(folder.Path().string() + "/").c_str()));
  }
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  ASSERT_TRUE(server.started);
  auto current = [&] { return std::u16string(server.app.GetCurrentUser()->GetName()); };
  auto shown = [&] { return StatusPaneText(server.app, ui::main_window::NexhostStatusBar::kUserPane); };
  ASSERT_EQ(current(), u"Default User");
  EXPECT_EQ(shown(), u"") << "the status bar names no default user";
  // The grey settings item names the user in effect and the right that is missing.
  constexpr UINT kSettings = 40039;
  const auto settingsTip = [&] { return MenuCommandTip(server.app, kSettings); };
  EXPECT_EQ(MenuCommandState(server.app, kSettings) & MF_GRAYED, MF_GRAYED);
  EXPECT_TRUE(settingsTip().starts_with(u"Default User does not have the right \"Control the runtime\""))
      << text::Utf16ToUtf8(settingsTip());
  auto logIn = [](const std::u16string& name, const std::u16string& password, int button) {
    return [=](CWnd& dialog) {
      ASSERT_TRUE(ui::user::ReplaceText(dialog, configui::kLoginNameEdit, name));
      ASSERT_TRUE(ui::user::ReplaceText(dialog, configui::kLoginPasswordEdit, password));
      ASSERT_TRUE(ui::user::Click(dialog, button));
    };
  };
  {
    ui::ScriptedDialogs dialogs{logIn(u"Operator", u"op-pw", IDCANCEL)};
    server.app.OnUserLogin();
  }
  EXPECT_EQ(current(), u"Default User") << "a cancelled log-in";
  {
    ui::ScriptedDialogs dialogs{logIn(u"Operator", u"op-pw", IDOK)};
    server.app.OnUserLogin();
  }
  EXPECT_EQ(current(), u"Operator");
  EXPECT_EQ(shown(), u"User: Operator");
  EXPECT_TRUE(settingsTip().starts_with(u"Operator does not have")) << text::Utf16ToUtf8(settingsTip());
  {
    // The user manager does not delete the user logged in.
    ui::ScriptedMessageBoxes boxes({IDYES});
    ui::ScriptedDialogs dialogs{[](CWnd& dialog) {
      ASSERT_TRUE(ui::user::ClickListItem(dialog, users::kUserList, 1));
      ui::user::Click(dialog, users::kUserDelete);
      ASSERT_TRUE(ui::user::Click(dialog, IDOK));
    }};
    server.app.SaveUserTable();
  }
  EXPECT_EQ(current(), u"Operator");
  server.app.LogEvent(CServerApp::kInformation, u"an event names the user logged in");
  server.app.OnUserLogout();
  EXPECT_EQ(current(), u"Default User");
  EXPECT_EQ(shown(), u"");
}

// The shortcut is a desktop entry in the user's applications folder that starts the program
// on the project's file in the project's folder; without a folder the user is told it failed.
TEST(NexhostTest, TheCreateShortcutCommand) {
  ProgramFolder folder(false);
  const std::filesystem::path plant = CopyOfSimdemo(folder, "plant.opf");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server({plant.string()});
  ASSERT_TRUE(server.started);
  const std::string home = ::getenv("HOME") != nullptr ? ::getenv("HOME") : "";
  const std::filesystem::path data = folder.Path() / "data";
  struct Case {
    const char* name;
    const char* dataHome;  // null: neither XDG_DATA_HOME nor HOME
    UINT icon;
  };
  for (const Case c : {Case{"a folder", "set", MB_ICONINFORMATION}, Case{"no folder", nullptr, MB_ICONWARNING}}) {
    SCOPED_TRACE(c.name);
    if (c.dataHome != nullptr) {
      ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
      ::unsetenv("HOME");
    }
    ui::ScriptedMessageBoxes boxes;
    server.app.OnCreateShortcut();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, c.icon);
    EXPECT_NE(text::Utf16ToUtf8(boxes.Boxes()[0].text).find(plant.string()), std::string::npos);
  }
  ::unsetenv("XDG_DATA_HOME");
  if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
  std::ifstream entry(data / "applications/Plexaro project.desktop");
  const std::string content((std::istreambuf_iterator<char>(entry)), {});
  EXPECT_NE(content.find("plant.opf"), std::string::npos) << content;
  EXPECT_NE(content.find("Path=" + folder.Path().string()), std::string::npos) << content;
}

// What the object model reaches through its service slots is the application's own while it
// runs: the drivers' host-name resolver, the help wrapper and the phone book dialog; and the
// window that follows changes of the international settings is there.
TEST(NexhostTest, TheApplicationInstallsItsServices) {
  ProgramFolder folder;
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  {
    InProcessServer server;
    ASSERT_TRUE(server.started);
    model::host::Application& application = model::host::App();
    EXPECT_NE(application.GetHelpwrap(), nullptr);
    CHostResolver* resolver = application.GetHostResolver();
    ASSERT_NE(resolver, nullptr);
    std::vector<DWORD> addresses;
    EXPECT_EQ(resolver->ResolveHostByName(0, GUID{}, u"localhost", 0, 5000, &addresses), 0);
    constexpr DWORD kLoopback = 0x0100007F;  // 127.0.0.1 in network order
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), kLoopback), addresses.end());
    const model::PhoneBookEditor editor = model::InstallPhoneBookEditor(nullptr);
    model::InstallPhoneBookEditor(editor);
    EXPECT_EQ(editor, &model::RunPhoneBookDialog);
    const std::vector<HWND> windows = ui::TopLevelWindows();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(), [](HWND window) {
      WCHAR name[32] = {};
      return GetClassNameW(window, name, 32) > 0 && std::u16string_view(name) == u"__TCN_CLASS__";
    })) << "the time-change window";
  }
  EXPECT_EQ(model::host::App().GetHostResolver(), nullptr) << "withdrawn at the end";
}

// A restart while clients are connected asks first, with their count, when "Confirm
// Disconnect" is on: No changes nothing; Yes disconnects them and serves again.
TEST(NexhostTest, ARestartWithClientsConnectedAsksFirst) {
  ProgramFolder folder;
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  ASSERT_TRUE(server.started);
  auto connect = [&](com::ComPtr<IOPCServer>& client) {
    return CoCreateInstance(server.app.GetAppClsid(), nullptr, CLSCTX_SERVER, IID_IOPCServer, client.ReceiveVoid());
  };
  com::ComPtr<IOPCServer> first;
  com::ComPtr<IOPCServer> second;
  ASSERT_EQ(connect(first), S_OK);
  ASSERT_EQ(connect(second), S_OK);
  ASSERT_EQ(server.app.GetClientCount(), 2u);
  {
    ui::ScriptedMessageBoxes boxes({IDNO});
    server.app.RestartRuntime();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, u"2 client(s) are connected. Disconnect them?");
  }
  EXPECT_EQ(server.app.GetClientCount(), 2u) << "No changes nothing";
  {
    ui::ScriptedMessageBoxes boxes({IDYES});
    server.app.RestartRuntime();
  }
  EXPECT_EQ(server.app.GetClientCount(), 0u) << "the clients were disconnected";
  com::ComPtr<IOPCServer> later;
  EXPECT_EQ(connect(later), S_OK) << "served again";
}

// Restarting the DDE server while it has a conversation only says so; without one it
// restarts.
TEST(NexhostTest, TheDdeServerRestartsOnlyWithoutConversations) {
  ProgramFolder folder;
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  ASSERT_TRUE(server.started);
  dde::testing::Client client;
  const HCONV conversation = client.Connect(u"nexdde", u"Demo");
  ASSERT_NE(conversation, nullptr);
  ASSERT_TRUE(WaitForClients(server.app, 1));
  {
    ui::ScriptedMessageBoxes boxes;
    server.app.OnRestartDde();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
  }
  EXPECT_TRUE(client.Request(conversation, u"Ramp").has_value()) << "the conversation goes on";
  DdeDisconnect(conversation);
  ASSERT_TRUE(WaitForClients(server.app, 0));
  ui::ScriptedMessageBoxes boxes;
  server.app.OnRestartDde();
  EXPECT_TRUE(boxes.Boxes().empty());
  dde::testing::Client later;
  EXPECT_NE(later.Connect(u"nexdde", u"Demo"), nullptr) << "served again after the restart";
}

// A stop while clients are connected runs in a worker: the main thread keeps serving its
// messages (the client's shutdown answer needs it) and the main window is busy meanwhile.
TEST(NexhostTest, StoppingWithClientsConnectedKeepsTheMainThreadServing) {
  ProgramFolder folder;
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  ASSERT_TRUE(server.started);
  HWND frame = server.app.m_pMainWnd->m_hWnd;
  {
    ShutdownClient client(server.app);
    ASSERT_TRUE(client.connected);
    ASSERT_EQ(server.app.GetClientCount(), 1u);
    server.app.StopRuntime(false);
    EXPECT_TRUE(client.sink->served.load()) << "the main thread served the client during the stop";
    EXPECT_TRUE(client.sink->frameDisabled.load());
  }
  EXPECT_NE(IsWindowEnabled(frame), FALSE);
}

// A stop at exit that does not end within its bound (a client that never answers the
// shutdown notice) ends the process with its own exit code instead of hanging.
TEST(NexhostDeathTest, AStopThatDoesNotEndInTimeEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ProgramFolder folder;
        paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
        CServerApp app;
        if (!app.InitInstance()) std::_Exit(1);
        app.SetStopLimit(1000);
        ShutdownClient client(app);
        client.sink->hang = true;
        app.SignalServiceStop();
        app.Run();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(CServerApp::kExitStopTimedOut), "");
}

// In the editions that offer it, the server hands out the external configuration interface:
// its lists come from the running project, its dialogs run on the main thread with the
// client's window standing in for the main window, which is disabled meanwhile, and its XML
// copy leaves the project's own file alone.
TEST(NexhostTest, TheExternalConfigurationInterface) {
  ProgramFolder folder;
  std::filesystem::remove(folder.Path() / "nexres.dll");
  std::filesystem::create_symlink(NX_EDITION_12_RESOURCES, folder.Path() / "nexres.dll");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  ASSERT_TRUE(server.started);
  ASSERT_EQ(server.app.GetEditionCode(), 12);
  IExternalConfiguration* configuration = nullptr;
  ASSERT_EQ(
      server.app.CreateServerInterface(nullptr, IID_IExternalConfiguration, reinterpret_cast<void**>(&configuration)),
      S_OK);
  DWORD count = 0;
  LPWSTR* names = nullptr;
  ASSERT_EQ(configuration->GetChannelNames(&count, &names), S_OK);
  std::vector<std::u16string> channels(names, names + count);
  for (DWORD index = 0; index < count; ++index) CoTaskMemFree(names[index]);
  CoTaskMemFree(names);
  EXPECT_NE(std::find(channels.begin(), channels.end(), u"Simulator"), channels.end());

  HWND frame = server.app.m_pMainWnd->m_hWnd;
  std::atomic<bool> frameDisabled{false};
  ui::ScriptedDialogs dialogs{[&](CWnd&) { frameDisabled = IsWindowEnabled(frame) == FALSE; }};
  std::atomic<HRESULT> shown{E_FAIL};
  std::atomic<bool> answered{false};
  std::thread client([&] {
    shown = configuration->ShowSettings(nullptr);
    answered = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!answered.load() && std::chrono::steady_clock::now() < deadline) {
    ui::PumpMessages();
    std::this_thread::sleep_for(10ms);
  }
  client.join();
  EXPECT_EQ(shown.load(), S_OK);
  EXPECT_TRUE(frameDisabled.load()) << "the main window was disabled while the dialog was up";
  EXPECT_NE(IsWindowEnabled(frame), FALSE);
  EXPECT_EQ(server.app.m_pMainWnd->m_hWnd, frame) << "the main window is the main window again";

  const std::string projectPath = text::Utf16ToUtf8(static_cast<const WCHAR*>(server.app.GetProject().GetPath()));
  const std::filesystem::path copy = folder.Path() / "copy";
  EXPECT_EQ(configuration->SaveXmlCopy(paths::FromOs(copy.string()).c_str()), S_OK);
  EXPECT_TRUE(std::filesystem::exists(copy.string() + ".xml"));
  EXPECT_EQ(text::Utf16ToUtf8(static_cast<const WCHAR*>(server.app.GetProject().GetPath())), projectPath);
  configuration->Release();
}

TEST(NexhostTest, TheProgramStopsInOrderOnSigterm) {
  ProgramFolder folder;
  ServerProcess server(folder, {});
  ASSERT_TRUE(server.WaitForLine(kReadyLine, 60s)) << server.Output();
  server.Signal(SIGTERM);
  // A second stop while the first runs (an impatient operator) changes nothing.
  std::this_thread::sleep_for(100ms);
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(kStopLimit), 0) << "a clean exit, no sanitizer finding";
}

TEST(NexhostTest, ASecondStopAfterTheStopHandlerEndedChangesNothing) {
  ProgramFolder folder;
  ServerProcess server(folder, {});
  ASSERT_TRUE(server.WaitForLine(kReadyLine, 60s)) << server.Output();
  server.Signal(SIGTERM);
  // The stop is done and the process goes on ending (its static objects, the leak check):
  // a stop sent again now must not kill it.
  const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
  while (server.Catches(SIGTERM) && std::chrono::steady_clock::now() < deadline) {
  }
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(kStopLimit), 0) << "a clean exit, not one by the signal";
}

TEST(NexhostTest, ASecondStartHandsOverToTheRunningServerAndEnds) {
  ProgramFolder folder;
  ServerProcess first(folder, {});
  ASSERT_TRUE(first.WaitForLine(kReadyLine, 60s)) << first.Output();
  ServerProcess second(folder, {});
  EXPECT_EQ(second.WaitForExit(20s), 0);
  EXPECT_EQ(second.Output(), "") << "the second start serves nothing";
  first.Signal(SIGTERM);
  EXPECT_EQ(first.WaitForExit(kStopLimit), 0);
}

TEST(NexhostTest, OneShotRunsAndTheService) {
  ProgramFolder folder;
  {
    ServerProcess driverInfo(folder, {"-driverinfo"});
    EXPECT_EQ(driverInfo.WaitForExit(60s), 0);
    std::ifstream file(folder.Path() / "driverinfo.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const std::string simulator("S\0i\0m\0u\0l\0a\0t\0o\0r\0", 18);
    EXPECT_NE(bytes.find(simulator), std::string::npos) << "the simulator's line, in UTF-16";
  }
  for (const char* registration : {"/RegServer", "-unregserver"}) {
    ServerProcess run(folder, {registration});
    EXPECT_EQ(run.WaitForExit(60s), 0) << registration;
  }
  ServerProcess service(folder, {"-service"});
  ASSERT_TRUE(service.WaitForLine(kReadyLine, 60s)) << service.Output();
  service.Signal(SIGTERM);
  EXPECT_EQ(service.WaitForExit(kStopLimit), 0);
}

}  // namespace
}  // namespace nx::app::test
