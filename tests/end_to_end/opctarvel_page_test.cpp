// The OPC test client in a real browser: the server's application object runs in this
// process, in a private network (a Modbus device on loopback would be the driver's own local
// slave), on a project with the simulator, memory tags and a Modbus Ethernet device, and
// opctarvel_page_test.mjs opens the client from the main window in chromium, writes and reads
// a memory tag, and stops and starts the device's pymodbus server while this thread serves
// the windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/paths/paths.h"
#include "platform/ui/message_pump.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/peers/net_namespace.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser tests (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;

TEST(OpcTarvelPageTest, TheClientShowsLiveValuesWritesAndFollowsADeviceThatGoesAndComesBack) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "/usr/bin/python3 with pymodbus is not installed";
  std::string why;
  if (!modbus_tcp::test::EnterPrivateNetwork(why)) GTEST_SKIP() << "no private network: " << why;
  ProgramFolder folder(false);
  const std::filesystem::path project = folder.Path() / "projects/tarvel.xml";
  std::filesystem::copy_file(NX_OPCTARVEL_PAGE_PROJECT, project);
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server({project.string()});
  ASSERT_TRUE(server.started);

  ServerProcess browser(
      NX_NODE, {NX_OPCTARVEL_PAGE_SCRIPT, server.app.GetPageAddress(), NX_PYMODBUS_SERVER_SCRIPT,
                modbus_tcp::test::kPeerAddressText, std::to_string(modbus_tcp::test::kPeerPort), NX_ARTIFACTS_DIR});
  const int exit = browser.WaitForExit(240s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  EXPECT_EQ(exit, 0) << browser.Output();
  EXPECT_EQ(server.app.GetClientCount(), 1u) << "the client opened from the page holds its connection";
}

}  // namespace
}  // namespace nx::app::test
