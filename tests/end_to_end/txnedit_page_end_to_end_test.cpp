// The transaction editor launched from the server's page in chromium
// (txnedit_page_browser_test.mjs), with the server's application object in this process and a
// device of the user-configurable driver: the editor's window opens in a new tab and its Update
// Server ends it, the server's page going on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/paths/paths.h"
#include "platform/ui/message_pump.h"
#include "tests/end_to_end/nexhost_fixture.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser scripts (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;

TEST(TxnEditPageEndToEndTest, AUserLaunchesTheEditorFromTheDevicesPageAndItsWindowOpensInANewTab) {
#ifndef NX_NODE
  GTEST_SKIP() << "node is not installed";
#else
  ProgramFolder folder(false);
  paths::ScopedProgramFolder programFolder{paths::FromOs(folder.Path().string())};
  InProcessServer app;
  ASSERT_TRUE(app.started);
  CChannel* channel = AddChannelOf(app.app, u"User Configurable Driver", u"Line");
  ASSERT_NE(channel, nullptr);
  auto* device = new CDevice(channel->GetDriver());
  device->SetName(u"Unit");
  device->SetModel(u"Default");
  device->SetId(u"1");
  ASSERT_EQ(channel->AddDevice(device, false, nullptr, nullptr), 1);

  ServerProcess browser(NX_NODE,
                        {NX_TXNEDIT_PAGE_SCRIPT, app.app.GetPageAddress(), std::string(NX_ARTIFACTS_DIR), "Unit"});
  const int exit = browser.WaitForExit(240s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  ASSERT_EQ(exit, 0) << browser.Output();
#endif
}

}  // namespace
}  // namespace nx::app::test
