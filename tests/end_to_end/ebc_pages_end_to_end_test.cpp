// The EBC driver from a user's side in chromium (ebc_pages_browser_test.mjs), with the server's
// application object in this process and simulated "H2" and "H4" bases on loopback UDP: a user
// adds each base through the new-device wizard, the H2 with its link watchdog enabled behind the
// disclaimer, generates their tags, and through the OPC test client reads an input point of each
// and writes an output point of each, which reaches the base; the H2 is then fed with heartbeats
// under the watchdog the user set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/adkoyo/tests/sim/koyo/ebc_base.h"
#include "drivers/kit/text/device_id.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "platform/ui/message_pump.h"
#include "server/model/channels/channel_table.h"
#include "server/project/project.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser scripts (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;

// A 16-point input module in slot 1, point 5 on, and an 8-point output module in slot 2, all off.
std::vector<sim::EbcSimModule> Modules() {
  return {{.slot = 1, .description = {0x01, 0x10, 16, 0, 0, 0}, .blocks = {{3, {0x20, 0x00}}}},
          {.slot = 2, .description = {0x01, 0x11, 0, 8, 0, 0}, .blocks = {{4, {0x00}}}}};
}

TEST(EbcPagesEndToEndTest, AUserAddsH2AndH4BasesGeneratesTheirTagsAndReadsAndWritesTheirPoints) {
#ifndef NX_NODE
  GTEST_SKIP() << "node is not installed";
#else
  constexpr std::uint8_t kOutputs = 4;
  sim::EbcBase h2(sim::EbcBase::Model::H2, 0);
  h2.SetModules(Modules());
  sim::Simulator h2Simulator(h2);
  sim::UdpServer h2Server(h2Simulator, sim::TestLoopbackAddress(), 0);
  ASSERT_TRUE(h2Server.Listening());
  sim::EbcBase h4(sim::EbcBase::Model::H4, 0);
  h4.SetModules(Modules());
  sim::Simulator h4Simulator(h4);
  const std::uint32_t h4Address = sim::TestLoopbackAddress() + 1;
  sim::UdpServer h4Server(h4Simulator, h4Address, 0);
  ASSERT_TRUE(h4Server.Listening());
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
                text::Utf16ToUtf8(kit::FormatIpv4(sim::TestLoopbackAddress())), std::to_string(h2Server.Port()),
                text::Utf16ToUtf8(kit::FormatIpv4(h4Address)), std::to_string(h4Server.Port())});
  const int exit = browser.WaitForExit(240s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  ASSERT_EQ(exit, 0) << browser.Output();

  ASSERT_NE(channel->FindDevice(u"Base1"), nullptr) << "the wizard added the devices";
  ASSERT_NE(channel->FindDevice(u"Base2"), nullptr);
  EXPECT_EQ(h2.Block(0, 2, kOutputs), sim::Bytes{0x08}) << "the H2's output point 3 is on";
  EXPECT_EQ(h4.Block(0, 2, kOutputs), sim::Bytes{0x08}) << "the H4's too";
  EXPECT_EQ(h2.WatchdogMs(), 500u) << "the H2 was told the watchdog the user set";
  EXPECT_GT(h2.Heartbeats(), 1u) << "and is fed with heartbeats";
  EXPECT_EQ(h4.WatchdogMs(), 0u) << "the H4's watchdog stayed off";
#endif
}

}  // namespace
}  // namespace nx::app::test
