// The EBC driver from a user's side in chromium (ebc_pages_browser_test.mjs), with the server's
// application object in this process and a simulated "H2" base on loopback UDP: a user adds a
// base through the new-device wizard, enabling its link watchdog behind the disclaimer, generates
// its tags and reads an input point through the OPC test client; the base is then fed with
// heartbeats under the watchdog the user set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/kit/text/device_id.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "platform/ui/message_pump.h"
#include "server/model/channels/channel_table.h"
#include "server/project/project.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/sim/koyo/ebc_base.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser scripts (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;

TEST(EbcPagesEndToEndTest, AUserAddsABaseWithItsWatchdogGeneratesItsTagsAndReadsAPoint) {
#ifndef NX_NODE
  GTEST_SKIP() << "node is not installed";
#else
  sim::EbcBase base(sim::EbcBase::Model::H2, 0);
  base.SetModules({{.slot = 1, .description = {0x01, 0x10, 16, 0, 0, 0}, .blocks = {{3, {0x20, 0x00}}}}});
  sim::Simulator simulator(base);
  sim::UdpServer server(simulator, sim::TestLoopbackAddress(), 0);
  ASSERT_TRUE(server.Listening());
  ProgramFolder folder(false);
  paths::ScopedProgramFolder programFolder{paths::FromOs(folder.Path().string())};
  const std::filesystem::path project = folder.Path() / "projects/ebc.xml";
  std::filesystem::create_directories(project.parent_path());
  std::filesystem::copy_file(NX_PAGES_PROJECT, project);

  InProcessServer app({project.string()});
  ASSERT_TRUE(app.started);
  auto* channel = static_cast<CChannel*>(app.app.GetProject().GetChannelTable().Find(u"Plant"));
  ASSERT_NE(channel, nullptr) << "the project is open";

  ServerProcess browser(
      NX_NODE, {NX_PAGES_SCRIPT, app.app.GetPageAddress(), std::string(NX_ARTIFACTS_DIR),
                text::Utf16ToUtf8(kit::FormatIpv4(sim::TestLoopbackAddress())), std::to_string(server.Port())});
  const int exit = browser.WaitForExit(240s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  ASSERT_EQ(exit, 0) << browser.Output();

  ASSERT_NE(channel->FindDevice(u"Base1"), nullptr) << "the wizard added the device";
  EXPECT_EQ(base.WatchdogMs(), 500u) << "the base was told the watchdog the user set";
  EXPECT_GT(base.Heartbeats(), 1u) << "and is fed with heartbeats";
#endif
}

}  // namespace
}  // namespace nx::app::test
