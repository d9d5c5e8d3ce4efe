// A Modbus Ethernet channel's diagnostics window in a real browser: the server's application
// object runs in this process on a project whose one channel reads a holding register from
// pymodbus's TCP server (in a private network, since a device on loopback would be the
// driver's own local slave), an OPC client keeps the register scanned, and
// nexhost_diagnostics_page_test.mjs opens the channel's diagnostics window in chromium with
// the main window's command and checks that it shows the running read's frames while this
// thread serves the windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/contract/channel.h"
#include "platform/paths/paths.h"
#include "platform/ui/message_pump.h"
#include "server/model/channels/channel_table.h"
#include "server/project/project.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"
#include "tests/peers/net_namespace.h"
#include "tests/peers/pymodbus_server.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser tests (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;

TEST(NexhostDiagnosticsPageTest, TheChannelsDiagnosticsWindowShowsTheFramesOfARunningRead) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "/usr/bin/python3 with pymodbus is not installed";
  std::string why;
  if (!modbus_tcp::test::EnterPrivateNetwork(why)) GTEST_SKIP() << "no private network: " << why;
  modbus::test::PymodbusServer device(NX_PYMODBUS_SERVER_SCRIPT, "tcp", modbus_tcp::test::kPeerAddressText,
                                      modbus_tcp::test::kPeerPort);
  ASSERT_TRUE(device.Started());

  ProgramFolder folder(false);
  const std::filesystem::path project = folder.Path() / "projects/line.xml";
  std::filesystem::copy_file(NX_DIAGNOSTICS_PROJECT, project);
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server({project.string()});
  ASSERT_TRUE(server.started);
  auto* channel = static_cast<CChannel*>(server.app.GetProject().GetChannelTable().Find(u"Line"));
  ASSERT_NE(channel, nullptr) << "the project is open";
  ASSERT_TRUE(channel->IsStarted());
  OpcGroupClient client(server.app.GetAppClsid());
  ASSERT_EQ(client.AddItems({{u"Line.PLC.Level"}}).size(), 1u) << "the register is scanned";

  ServerProcess browser(NX_NODE, {NX_DIAGNOSTICS_PAGE_SCRIPT, server.app.GetPageAddress(), "Line"});
  const int exit = browser.WaitForExit(120s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  EXPECT_EQ(exit, 0) << browser.Output();
  EXPECT_TRUE(channel->AreDiagnosticsActive()) << "the page opened the window";
  channel->HideDiagnostics();
}

}  // namespace
}  // namespace nx::app::test
