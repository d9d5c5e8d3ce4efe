// The GE SNPX driver from a user's side in chromium (ge_snpx_pages_browser_test.mjs), with the
// server's application object in this process and a simulated controller on a pseudo-terminal
// the channel's COM1 opens: a user adds a device through the wizard, choosing its SNF file on
// Variable Import Settings with the browse button, generates its tags from that file, and reads
// and writes the controller's %R through the OPC test client; the controller then holds what was
// written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ge/tests/sim/ge/ge_snpx_controller.h"
#include "platform/paths/paths.h"
#include "platform/serial/port_names.h"
#include "platform/ui/message_pump.h"
#include "server/model/channels/channel_table.h"
#include "server/project/project.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser scripts (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;

TEST(GeSnpxPagesEndToEndTest, AUserAddsAControllerWithItsImportFileGeneratesItsTagsAndReadsAndWritesItsRegisters) {
#ifndef NX_NODE
  GTEST_SKIP() << "node is not installed";
#else
  sim::GeSnpxController plc(u"PLC1");
  plc.SetRegister(100, 77);
  sim::Simulator simulator(plc);
  sim::PtyServer line(simulator);
  std::string why;
  if (!line.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
  serial::SetPortPath(1, line.DevicePath());

  ProgramFolder folder(false);
  paths::ScopedProgramFolder programFolder{paths::FromOs(folder.Path().string())};
  const std::filesystem::path project = folder.Path() / "projects/ge_snpx.xml";
  std::filesystem::create_directories(project.parent_path());
  std::filesystem::copy_file(NX_GE_SNPX_PAGES_PROJECT, project);
  std::ofstream(folder.Path() / "projects/line.snf", std::ios::binary)
      << "Name,DataType,IOAddress,ArrayDimension1,ArrayDimension2,MaxLength,IOAddressAlias,Description\r\n"
         "Level,INT,%R00100,,,,,tank level\r\nSetpoint,INT,%R00101\r\n";

  InProcessServer app({project.string()});
  ASSERT_TRUE(app.started);
  auto* channel = static_cast<CChannel*>(app.app.GetProject().GetChannelTable().Find(u"Line"));
  ASSERT_NE(channel, nullptr) << "the project is open";

  ServerProcess browser(NX_NODE,
                        {NX_GE_SNPX_PAGES_SCRIPT, app.app.GetPageAddress(), std::string(NX_ARTIFACTS_DIR), "line.snf"});
  const int exit = browser.WaitForExit(240s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  serial::SetPortPath(1, {});
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  ASSERT_EQ(exit, 0) << browser.Output();

  CDevice* device = channel->FindDevice(u"PLC1");
  ASSERT_NE(device, nullptr) << "the wizard added the device";
  EXPECT_EQ(plc.Register(101), 1234) << "the write reached the controller's R101";
#endif
}

}  // namespace
}  // namespace nx::app::test
