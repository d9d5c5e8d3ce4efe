// The GE Ethernet driver from a user's side in chromium (ge_srtp_pages_browser_test.mjs), with
// the server's application object in this process and a simulated controller on loopback TCP: a
// user adds a device through the three wizard pages, typing the controller's address and its
// port and choosing the SNF file with the browse button, generates its tags from that file, and reads and writes the
// controller's %R and %I through the OPC test client; the controller then holds what was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ge/tests/sim/ge/srtp_controller.h"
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
constexpr std::uint8_t kR = 0x08, kI = 0x10;

TEST(GeSrtpPagesEndToEndTest, AUserAddsAControllerGeneratesItsTagsAndReadsAndWritesItsMemory) {
#ifndef NX_NODE
  GTEST_SKIP() << "node is not installed";
#else
  sim::SrtpController plc;
  sim::Simulator simulator(plc);
  sim::TcpServer server(simulator, sim::TestLoopbackAddress(), 0);
  ASSERT_TRUE(server.Listening());
  plc.SetWord(kR, 99, 77);
  plc.SetByte(kI, 0, 0x01);
  plc.Publish("PLANT1", 5, {{.name = "Temp", .address = 10, .length = 2, .type = 14}});
  plc.SetTableByte(10, 21);
  ProgramFolder folder(false);
  paths::ScopedProgramFolder programFolder{paths::FromOs(folder.Path().string())};
  const std::filesystem::path project = folder.Path() / "projects/ge_srtp.xml";
  std::filesystem::create_directories(project.parent_path());
  std::filesystem::copy_file(NX_GE_SRTP_PAGES_PROJECT, project);
  const std::filesystem::path variables = folder.Path() / "projects/plant.snf";
  std::ofstream(variables, std::ios::binary)
      << "Name,DataType,IOAddress,ArrayDimension1,ArrayDimension2,MaxLength,IOAddressAlias,Description\r\n"
         "Level,INT,%R00100,,,,,tank level\r\nSetpoint,INT,%R00101\r\nRunning,BOOL,%I00001\r\nTemp,INT,<Symbolic>\r\n";

  InProcessServer app({project.string()});
  ASSERT_TRUE(app.started);
  auto* channel = static_cast<CChannel*>(app.app.GetProject().GetChannelTable().Find(u"Plant"));
  ASSERT_NE(channel, nullptr) << "the project is open";

  ServerProcess browser(NX_NODE, {NX_GE_SRTP_PAGES_SCRIPT, app.app.GetPageAddress(), std::string(NX_ARTIFACTS_DIR),
                                  text::Utf16ToUtf8(kit::FormatIpv4(sim::TestLoopbackAddress())),
                                  std::to_string(server.Port()), "plant.snf"});
  const int exit = browser.WaitForExit(240s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  ASSERT_EQ(exit, 0) << browser.Output();

  CDevice* device = channel->FindDevice(u"PLC1");
  ASSERT_NE(device, nullptr) << "the wizard added the device";
  EXPECT_EQ(plc.Word(kR, 100), 1234) << "the write reached the controller's R101";
  EXPECT_EQ(plc.TableByte(10), 55) << "the write reached the published variable";
#endif
}

}  // namespace
}  // namespace nx::app::test
