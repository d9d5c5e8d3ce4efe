// The main window of the running server shows the application's own state: the tags that
// clients scan and refer to, whether the OPC capture is on, whether the data logger and the
// Oracle connector can be configured, and why channel diagnostics are grey.
#include "tests/end_to_end/nexhost_main_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/resources/host_registry_key.h"
#include "platform/ui/menu.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/status_bar.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"

namespace nx::app::test {
namespace {

using ui::main_window::NexhostStatusBar;

// Sets "Auto Startup" of the OPC diagnostics capture in the application's profile.
void SetCaptureAtStartup(bool on) {
  const std::u16string path = resources::HostApplicationKeyPath().value() + u"\\OPC Diagnostics Window\\Options";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD value = on ? 1 : 0;
  EXPECT_EQ(RegSetValueEx(key, u"Auto Startup", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(NexhostMainWindowTest, TheStatusBarCountsTheTagsThatClientsScanAndReferTo) {
  ProgramFolder folder;
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  ASSERT_TRUE(server.started);
  EXPECT_EQ(StatusPaneText(server.app, NexhostStatusBar::kTagsPane), u"Active tags: 0 of 0");
  {
    OpcGroupClient client(server.app.GetAppClsid());
    // One item scanned, one only referred to.
    ASSERT_EQ(client.AddItems({{u"Simulator.Functions.Ramp"}, {u"Simulator.Functions.Sine", false}}).size(), 2u);
    EXPECT_EQ(StatusPaneText(server.app, NexhostStatusBar::kTagsPane), u"Active tags: 1 of 2");
  }
  EXPECT_EQ(StatusPaneText(server.app, NexhostStatusBar::kTagsPane), u"Active tags: 0 of 0");
}

// The OPC diagnostics command is checked while the capture runs and opens its window; the
// data logger's command is enabled while its plug-in's runtime side runs, the Oracle
// connector's only with its plug-in (not built here).
TEST(NexhostMainWindowTest, TheToolsCommandsFollowTheCaptureAndThePlugIns) {
  struct Case {
    const char* name;
    bool captureAtStartup;
    bool plugIns;
  };
  for (const Case c :
       {Case{"capturing, with plug-ins", true, true}, Case{"not capturing, no plug-ins", false, false}}) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    if (!c.plugIns) std::filesystem::remove(folder.Path() / "plugins");
    SetCaptureAtStartup(c.captureAtStartup);
    paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
    InProcessServer server;
    ASSERT_TRUE(server.started);
    const UINT capture = MenuCommandState(server.app, ui::main_window::kCommandOpcDiagnostics);
    ASSERT_NE(capture, 0xFFFFFFFFu);
    EXPECT_EQ((capture & MF_CHECKED) != 0, c.captureAtStartup);
    EXPECT_EQ((capture & MF_GRAYED) != 0, false);
    EXPECT_EQ((MenuCommandState(server.app, ui::main_window::kCommandDataLogger) & MF_GRAYED) == 0, c.plugIns);
    EXPECT_EQ((MenuCommandState(server.app, ui::main_window::kCommandOracleConnector) & MF_GRAYED) == 0, c.plugIns);
    // The OPC diagnostics window opens over the main window and goes before it at the stop.
    server.app.m_pMainWnd->SendMessage(WM_COMMAND, ui::main_window::kCommandOpcDiagnostics);
    server.app.m_pMainWnd->SendMessage(WM_COMMAND, ui::main_window::kCommandOpcDiagnostics);
  }
}

// Channel Diagnostics, grey for a channel without a device, says it needs one; once the
// channel has a device the item is enabled and says nothing, and grey for diagnostics that are
// off it does not ask for a device.
TEST(NexhostMainWindowTest, ChannelDiagnosticsSayTheyNeedADeviceOnTheChannel) {
  constexpr UINT kDiagnostics = ui::main_window::kCommandDiagnostics;
  ProgramFolder folder;
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server;
  ASSERT_TRUE(server.started);
  CChannel* channel = AddChannelOf(server.app, u"Simulator", u"Line");
  ASSERT_NE(channel, nullptr);
  channel->EnableDiagnostics(true);
  SelectInDeviceTree(server.app, channel);
  EXPECT_EQ(MenuCommandState(server.app, kDiagnostics) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(MenuCommandTip(server.app, kDiagnostics),
            u"Channel Diagnostics needs a device on the channel: add one with Edit > New Device.");

  auto* device = new CDevice(channel->GetDriver());
  device->SetName(u"Meter");
  device->SetModel(u"16 Bit Device");
  device->SetId(u"1");
  ASSERT_EQ(channel->AddDevice(device, false, nullptr, nullptr), 1);
  SelectInDeviceTree(server.app, channel);  // the tree shows the device added
  EXPECT_EQ(MenuCommandState(server.app, kDiagnostics) & MF_GRAYED, 0u);
  EXPECT_EQ(MenuCommandTip(server.app, kDiagnostics), u"");

  channel->EnableDiagnostics(false);
  EXPECT_EQ(MenuCommandState(server.app, kDiagnostics) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(MenuCommandTip(server.app, kDiagnostics), u"");
}

}  // namespace
}  // namespace nx::app::test
