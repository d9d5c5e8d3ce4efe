// The transaction editor launched from the server's page in chromium, with the server's
// application object in this process and a device of the user-configurable driver: the
// editor's window opens in a new tab and its Update Server ends it, the server's page going on
// (txnedit_page_browser_test.mjs); and a read transaction built through the step dialogs reads
// a simulated Modbus ASCII unit on the channel's serial line (txnedit_steps_browser_test.mjs).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/paths/paths.h"
#include "platform/serial/port_names.h"
#include "platform/ui/message_pump.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/sim/modbus/serial_sim.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser scripts (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;
// The serial port of the channel "Line".
constexpr LONG kPort = 19;

class TxnEditPageEndToEndTest : public ::testing::Test {
 protected:
  // The channel "Line" of the driver on port kPort, with its device "Unit" of ID 1.
  void AddDevice() {
    ASSERT_TRUE(app_.started);
    CChannel* channel = AddChannelOf(app_.app, u"User Configurable Driver", u"Line");
    ASSERT_NE(channel, nullptr);
    _tagCOMPARAMS params;
    channel->GetCommParams(params);
    params.nPort = kPort;
    channel->SetCommParams(params);
    auto* device = new CDevice(channel->GetDriver());
    device->SetName(u"Unit");
    device->SetModel(u"Default");
    device->SetId(u"1");
    ASSERT_EQ(channel->AddDevice(device, false, nullptr, nullptr), 1);
  }

  void TearDown() override { serial::SetPortPath(kPort, ""); }

  // Runs the browser script on the server's page with the arguments after the page's address,
  // the artifacts folder and the device.
  void RunScript(const char* script, std::vector<std::string> more = {}) {
#ifndef NX_NODE
    GTEST_SKIP() << "node is not installed";
#else
    std::vector<std::string> arguments{script, app_.app.GetPageAddress(), std::string(NX_ARTIFACTS_DIR), "Unit"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    ServerProcess browser(NX_NODE, arguments);
    const int exit = browser.WaitForExit(240s, [] { ui::PumpMessages(); });
    browser.WaitForLine("\n", 1s);
    if (exit == kSkipped) GTEST_SKIP() << browser.Output();
    ASSERT_EQ(exit, 0) << browser.Output();
#endif
  }

  ProgramFolder folder_{false};
  paths::ScopedProgramFolder programFolder_{paths::FromOs(folder_.Path().string())};
  InProcessServer app_;
};

TEST_F(TxnEditPageEndToEndTest, AUserLaunchesTheEditorFromTheDevicesPageAndItsWindowOpensInANewTab) {
  ASSERT_NO_FATAL_FAILURE(AddDevice());
  RunScript(NX_TXNEDIT_PAGE_SCRIPT);
}

TEST_F(TxnEditPageEndToEndTest, AReadTransactionBuiltInTheStepDialogsReadsTheUnitOnTheLine) {
  modbus::test::AsciiSlave unit(1);
  unit.SetHolding(6, 1234);
  sim::Simulator simulator(unit);
  sim::PtyServer line(simulator);
  std::string why;
  if (!line.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
  serial::SetPortPath(kPort, line.DevicePath());
  ASSERT_NO_FATAL_FAILURE(AddDevice());
  RunScript(NX_TXNEDIT_STEPS_SCRIPT, {"1234"});
  if (IsSkipped()) return;
  EXPECT_GE(simulator.Requests(), 1u) << simulator.Record().Dump();
}

}  // namespace
}  // namespace nx::app::test
