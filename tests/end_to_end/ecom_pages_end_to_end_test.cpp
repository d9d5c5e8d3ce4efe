// The Ethernet module driver from a user's side in chromium (ecom_pages_browser_test.mjs), with
// the server's application object in this process and a simulated module on loopback UDP: a
// user adds a device through the new-device wizard, typing the module's address, port and
// element file, generates its tags from that file, and reads and writes the module's V-memory
// through the OPC test client; the module then holds what was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/adkoyo/tests/sim/koyo/ecom_module.h"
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

TEST(EcomPagesEndToEndTest, AUserAddsAModuleGeneratesItsTagsAndReadsAndWritesItsVMemory) {
#ifndef NX_NODE
  GTEST_SKIP() << "node is not installed";
#else
  sim::EcomModule module;
  sim::Simulator simulator(module);
  sim::UdpServer server(simulator, sim::TestLoopbackAddress(), 0);
  ASSERT_TRUE(server.Listening());
  module.SetWord(02000, 77);
  ProgramFolder folder(false);
  paths::ScopedProgramFolder programFolder{paths::FromOs(folder.Path().string())};
  const std::filesystem::path project = folder.Path() / "projects/ecom.xml";
  std::filesystem::create_directories(project.parent_path());
  std::filesystem::copy_file(NX_PAGES_PROJECT, project);
  const std::filesystem::path elements = folder.Path() / "projects/elements.csv";
  std::ofstream(elements, std::ios::binary)
      << "Element,Nickname,Wiring,Description\r\nV2000,Level,,tank level\r\nV2001,Setpoint,,\r\n";
  // The page's file edit takes a path as the server holds it: with backslashes.
  const std::u16string elementsTyped = paths::FromOs(elements.string());
  std::string typed = text::Utf16ToUtf8(elementsTyped);
  std::replace(typed.begin(), typed.end(), '/', '\\');

  InProcessServer app({project.string()});
  ASSERT_TRUE(app.started);
  auto* channel = static_cast<CChannel*>(app.app.GetProject().GetChannelTable().Find(u"Plant"));
  ASSERT_NE(channel, nullptr) << "the project is open";

  ServerProcess browser(
      NX_NODE, {NX_PAGES_SCRIPT, app.app.GetPageAddress(), std::string(NX_ARTIFACTS_DIR),
                text::Utf16ToUtf8(kit::FormatIpv4(sim::TestLoopbackAddress())), std::to_string(server.Port()), typed});
  const int exit = browser.WaitForExit(240s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  ASSERT_EQ(exit, 0) << browser.Output();

  CDevice* device = channel->FindDevice(u"Module1");
  ASSERT_NE(device, nullptr) << "the wizard added the device";
  EXPECT_EQ(module.Word(02001), 1234) << "the write reached the module's V2001";
#endif
}

}  // namespace
}  // namespace nx::app::test
