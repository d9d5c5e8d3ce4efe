// Projects closed and opened again while clients hold items of them: the main window's commands
// and the external interfaces close, replace and delete what client items use, and the
// windows, the clients and the event listeners go on without touching what was freed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/persist_file.h"
#include "platform/opc/opc_da.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_pump.h"
#include "server/project/external/external_configuration.h"
#include "server/project/project.h"
#include "server/runtime/app/app_plugin_server.h"
#include "server/runtime/app/server_app.h"
#include "server/runtime/plugin_hosts/plugin_server.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/nexhost_main_window.h"
#include "tests/end_to_end/opc_group_client.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

constexpr const WCHAR* kRamp = u"Simulator.Functions.Ramp";
constexpr const char* kNoChannelText = "Click to add a channel";

std::filesystem::path CopyOfSimdemo(const ProgramFolder& folder, const char* name) {
  const std::filesystem::path copy = folder.Path() / name;
  std::filesystem::copy_file(std::filesystem::path(NX_PROGRAM_DIR) / "projects/simdemo.opf", copy);
  return copy;
}

bool ShowsChannel(CServerApp& app, const std::u16string& name) {
  for (const std::u16string& root : DeviceTreeRoots(app)) {
    if (root == name) return true;
  }
  return false;
}

// The tree shows nothing of a closed project: only the item that adds the first channel.
void ExpectEmptyTree(CServerApp& app) {
  const std::vector<std::u16string> roots = DeviceTreeRoots(app);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(text::Utf16ToUtf8(roots[0]).rfind(kNoChannelText, 0), 0u) << text::Utf16ToUtf8(roots[0]);
}

// The application on a project with an OPC client that holds an item of it.
struct ServerWithClient {
  explicit ServerWithClient(const std::filesystem::path& project)
      : server({project.string()}), client(server.app.GetAppClsid()), items(client.AddItems({{kRamp}})) {}
  bool Ready() const { return server.started && items.size() == 1; }
  // The item's read from the device: the server answers, whatever became of the item.
  HRESULT Read() { return client.Read(items[0]); }

  InProcessServer server;
  OpcGroupClient client;
  std::vector<OPCHANDLE> items;
};

// Runs `call` on a thread of its own while this (the main) thread serves its messages; false
// when it did not end in time.
template <typename Call>
bool CallFromAnotherThread(Call call) {
  std::atomic<bool> done{false};
  std::thread caller([&] {
    call();
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!done.load() && std::chrono::steady_clock::now() < deadline) {
    ui::PumpMessages();
    std::this_thread::sleep_for(10ms);
  }
  caller.join();
  return done.load();
}

// File > Close and File > New close the project while an OPC client holds an item of it: the
// device tree lets go of the closed channels, and the project opened again is served.
TEST(NexhostProjectCloseTest, CloseAndNewWithClientItemsAttached) {
  ProgramFolder folder(false, "[General]\nConfirm Disconnect=0\n");
  const std::filesystem::path plant = CopyOfSimdemo(folder, "plant.opf");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  ServerWithClient served(plant);
  ASSERT_TRUE(served.Ready());
  CServerApp& app = served.server.app;
  ASSERT_TRUE(ShowsChannel(app, u"Simulator"));

  struct Case {
    const char* name;
    void (CServerApp::*close)();
  };
  for (const Case c : {Case{"close", &CServerApp::SaveModifiedProject}, Case{"new", &CServerApp::OnFileNew}}) {
    SCOPED_TRACE(c.name);
    (app.*c.close)();
    ui::PumpMessages();
    ExpectEmptyTree(app);
    served.Read();
    {
      ui::ScriptedFileDialogs dialogs({paths::FromOs(plant.string())});
      app.OnFileOpen();
    }
    ui::PumpMessages();
    EXPECT_TRUE(ShowsChannel(app, u"Simulator")) << "opened again";
    EXPECT_NE(app.GetProject().GetFlags() & CProject::kFlagStarted, 0u);
    served.Read();
  }
  OpcGroupClient later(app.GetAppClsid());
  EXPECT_EQ(later.AddItems({{kRamp}}).size(), 1u) << "the project opened again is served";
}

// The start-up's open called while a project is open, with a client item attached, closes that
// project first: the file's channels replace its channels, the project runs and is served.
TEST(NexhostProjectCloseTest, TheStartUpOpenOverAnOpenProject) {
  ProgramFolder folder(false);
  const std::filesystem::path plant = CopyOfSimdemo(folder, "plant.opf");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  ServerWithClient served(plant);
  ASSERT_TRUE(served.Ready());
  CServerApp& app = served.server.app;
  const std::vector<std::u16string> before = DeviceTreeRoots(app);
  ASSERT_TRUE(std::find(before.begin(), before.end(), u"Simulator") != before.end());
  EXPECT_TRUE(app.OpenProject(paths::FromOs(plant.string()).c_str()));
  ui::PumpMessages();
  EXPECT_EQ(DeviceTreeRoots(app), before) << "the channels of the file, once";
  EXPECT_NE(app.GetProject().GetFlags() & CProject::kFlagStarted, 0u);
  served.Read();
  OpcGroupClient later(app.GetAppClsid());
  EXPECT_EQ(later.AddItems({{kRamp}}).size(), 1u) << "the project opened again is served";
}

// The external configuration interface refuses to delete the channel and the device whose tag
// a client item uses, and the project-control object replaces the project under it; the
// client's item calls go on, and so does the main window.
TEST(NexhostProjectCloseTest, TheExternalInterfacesWithClientItemsAttached) {
  ProgramFolder folder;
  std::filesystem::remove(folder.Path() / "nexres.dll");
  std::filesystem::create_symlink(NX_EDITION_12_RESOURCES, folder.Path() / "nexres.dll");
  const std::filesystem::path plant = CopyOfSimdemo(folder, "plant.opf");
  const std::filesystem::path line = CopyOfSimdemo(folder, "line.opf");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  {
    ServerWithClient served(plant);
    ASSERT_TRUE(served.Ready());
    CServerApp& app = served.server.app;

    com::ComPtr<IExternalConfiguration> configuration;
    ASSERT_EQ(app.CreateServerInterface(nullptr, IID_IExternalConfiguration, configuration.ReceiveVoid()), S_OK);
    std::atomic<HRESULT> device{S_OK};
    std::atomic<HRESULT> channel{S_OK};
    ASSERT_TRUE(CallFromAnotherThread([&] {
      device = configuration->DeleteDevice(u"Simulator", u"Functions");
      channel = configuration->DeleteChannel(u"Simulator");
    }));
    EXPECT_EQ(device.load(), E_FAIL) << "a client uses the device's tag";
    EXPECT_EQ(channel.load(), E_FAIL) << "a client uses the channel's tag";
    EXPECT_NE(app.GetProject().FindObject(u"Simulator.Functions", kRecordDevice), nullptr);
    EXPECT_EQ(served.Read(), S_OK);

    com::ComPtr<IPersistFile> control;
    ASSERT_EQ(app.CreateServerInterface(nullptr, IID_IPersistFile, control.ReceiveVoid()), S_OK);
    for (const std::filesystem::path& path : {line, plant}) {
      SCOPED_TRACE(path.filename().string());
      std::atomic<HRESULT> loaded{E_FAIL};
      const std::u16string name = paths::FromOs(path.string());
      ASSERT_TRUE(CallFromAnotherThread([&] { loaded = control->Load(name.c_str(), 0); }));
      EXPECT_EQ(loaded.load(), S_OK);
      ui::PumpMessages();
      EXPECT_TRUE(ShowsChannel(app, u"Simulator"));
      served.Read();
    }
    EXPECT_EQ(text::Utf16ToUtf8(static_cast<const WCHAR*>(app.GetProject().GetPath())), plant.string());
  }
  // The replace that closed "plant.opf" last made it the project a service start opens.
  std::ifstream ini(folder.Path() / (std::filesystem::read_symlink("/proc/self/exe").stem().string() + ".ini"));
  const std::string settings((std::istreambuf_iterator<char>(ini)), {});
  EXPECT_NE(settings.find("Default Project=" + line.string()), std::string::npos) << settings;
}

// A listener whose call logs an event of its own on the same thread (a plug-in's failure,
// logged by its host) sees that event go to the log only; logging then goes on on every thread.
TEST(NexhostProjectCloseTest, AListenerThatLogsDoesNotStopTheLog) {
  // A log that blocks for ever would leave this test hanging: the alarm ends it instead.
  EXPECT_EXIT(
      {
        ::alarm(30);
        ProgramFolder folder;
        paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
        InProcessServer server;
        if (!server.started) std::_Exit(2);
        struct FailingListener final : plugins::CEventLogListener {
          explicit FailingListener(CServerApp& app) : app(app) {}
          void OnLogEvent(int, const WCHAR* text, const WCHAR*) override {
            ++calls;
            if (std::u16string_view(text) == u"first") app.LogEvent(CServerApp::kError, u"the listener failed");
          }
          CServerApp& app;
          std::atomic<int> calls{0};
        } listener(server.app);
        AppPlugInServer plugIns(server.app);
        plugIns.AddLogListener(&listener);
        server.app.LogEvent(CServerApp::kInformation, u"first");
        std::thread other([&] { server.app.LogEvent(CServerApp::kInformation, u"second"); });
        other.join();
        plugIns.RemoveLogListener(&listener);
        server.app.LogEvent(CServerApp::kInformation, u"third");
        std::_Exit(listener.calls.load() == 2 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

// The Oracle connector starts with the new-project argument only after File > New: 0 after the
// start-up's open and after a replace.
TEST(NexhostProjectCloseTest, TheOracleConnectorIsToldOfNewProjectsOnly) {
  ProgramFolder folder(false, "[General]\nConfirm Disconnect=0\nPrompt Save Changes=0\n");
  std::filesystem::remove(folder.Path() / "plugins");
  std::filesystem::create_directories(folder.Path() / "plugins");
  std::filesystem::create_symlink(NX_ORACLE_STUB_MODULE, folder.Path() / "plugins/oralink.dll");
  const std::filesystem::path plant = CopyOfSimdemo(folder, "plant.opf");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  plugins::stubs::Reset();
  InProcessServer server({plant.string()});
  ASSERT_TRUE(server.started);
  auto starts = [] {
    std::vector<std::u16string> arguments;
    for (const plugins::stubs::Call& call : plugins::stubs::Calls()) {
      if (call.entry == "OracleStart") arguments.push_back(call.detail);
    }
    return arguments;
  };
  ASSERT_FALSE(starts().empty()) << "the connector was loaded and started";
  EXPECT_EQ(starts().back(), u"0") << "the start-up's open";
  std::atomic<bool> replaced{false};
  ASSERT_TRUE(CallFromAnotherThread(
      [&] { replaced = server.app.ReplaceProjectFromThread(paths::FromOs(plant.string()).c_str()); }));
  EXPECT_TRUE(replaced.load());
  EXPECT_EQ(starts().back(), u"0") << "a replace";
  server.app.OnFileNew();
  EXPECT_EQ(starts().back(), u"1") << "a new project";
  std::vector<std::u16string> all = starts();
  EXPECT_EQ(std::count(all.begin(), all.end(), u"1"), 1) << "only the new project's";
}

}  // namespace
}  // namespace nx::app::test
