// A derived tag made in a real browser through the advanced tag view: the server's application
// object runs in this process and answers the open dialog with the project's file, while
// nexhost_advanced_tag_page_test.mjs drives the page in chromium (the tag made from the
// advanced tree's context menu, the project saved and opened again, the tag found in the tag
// view). Then an OPC client of this process reads the tag: the sum of two registers it wrote.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_pump.h"
#include "server/project/project.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser tests (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;

VARIANT WordValue(unsigned short value) {
  VARIANT variant{};
  variant.vt = VT_UI2;
  variant.uiVal = value;
  return variant;
}

VARIANT FloatValue(float value) {
  VARIANT variant{};
  variant.vt = VT_R4;
  variant.fltVal = value;
  return variant;
}

TEST(NexhostAdvancedTagPageTest, ADerivedTagMadeInThePageIsSavedOpenedAgainAndServedToAClient) {
  ProgramFolder folder(false, "[General]\nConfirm Disconnect=0\n");
  const std::filesystem::path plant = CopyDefaultProject(folder, "plant.opf");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server({plant.string()});
  ASSERT_TRUE(server.started);
  const auto saved = std::filesystem::last_write_time(plant);
  ui::ScriptedFileDialogs dialogs({paths::FromOs(plant.string())});
  ServerProcess browser(NX_NODE, {NX_ADVANCED_TAG_PAGE_SCRIPT, server.app.GetPageAddress()});
  const int exit = browser.WaitForExit(150s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  ASSERT_EQ(exit, 0) << browser.Output();
  EXPECT_NE(std::filesystem::last_write_time(plant), saved) << "the project was saved";

  OpcGroupClient client(server.app.GetAppClsid());
  const std::vector<OPCHANDLE> items =
      client.AddItems({{u"Simulator.Registers.Constant"}, {u"Memory.Setpoints.Setpoint"}, {u"_AdvancedTags.Sum"}});
  ASSERT_EQ(items.size(), 3u);
  ASSERT_EQ(client.Write(items[0], WordValue(7)), S_OK);
  ASSERT_EQ(client.Write(items[1], FloatValue(35)), S_OK);
  double sum = 0;
  WORD quality = 0;
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    ui::PumpMessages();
    OPCITEMSTATE state{};
    ASSERT_TRUE(SUCCEEDED(client.Read(items[2], OPC_DS_CACHE, &state)));
    VARIANT number{};
    if (VariantChangeType(&number, &state.vDataValue, 0, VT_R8) == S_OK) sum = number.dblVal;
    quality = state.wQuality;
    VariantClear(&state.vDataValue);
    if (sum == 42 && (quality & OPC_QUALITY_MASK) == OPC_QUALITY_GOOD) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(sum, 42);
  EXPECT_EQ(quality & OPC_QUALITY_MASK, OPC_QUALITY_GOOD);
}

}  // namespace
}  // namespace nx::app::test
