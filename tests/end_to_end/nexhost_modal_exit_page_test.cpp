// A browser script that fails while a property sheet it opened is still up: the sheet's modal
// loop runs inside this thread's serving of the page, and the wait for the script must still
// end as soon as the script does, with its output, the sheet cancelled and the server left
// to run on (an OPC client still reads from it).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/paths/paths.h"
#include "platform/ui/message_pump.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser tests (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;

TEST(NexhostModalExitPageTest, AScriptThatFailsWithASheetOpenIsReportedAtOnce) {
  ProgramFolder folder(false);
  const std::filesystem::path plant = CopyDefaultProject(folder, "plant.opf");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server({plant.string()});
  ASSERT_TRUE(server.started);
  ServerProcess browser(NX_NODE, {NX_MODAL_EXIT_PAGE_SCRIPT, server.app.GetPageAddress()});
  const auto start = std::chrono::steady_clock::now();
  const int exit = browser.WaitForExit(150s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  EXPECT_EQ(exit, 1) << browser.Output();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 140s) << "ended by the script, not by the limit";
  EXPECT_NE(browser.Output().find("the tag sheet is open"), std::string::npos) << browser.Output();

  // The server goes on serving its clients.
  OpcGroupClient client(server.app.GetAppClsid());
  const std::vector<OPCHANDLE> items = client.AddItems({{u"Simulator.Functions.Ramp"}});
  ASSERT_EQ(items.size(), 1u);
  OPCITEMSTATE state{};
  EXPECT_EQ(client.Read(items[0], OPC_DS_DEVICE, &state), S_OK);
  VariantClear(&state.vDataValue);
}

}  // namespace
}  // namespace nx::app::test
