// File > New and File > Open from a real browser while an OPC client holds an item of the
// project: the server's application object runs in this process, answers the open dialog with
// the project's file, and nexhost_project_page_test.mjs drives the page in chromium while this
// thread serves the windows. The client's item calls go on meanwhile and after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

TEST(NexhostProjectPageTest, NewAndOpenFromThePageWithClientItemsAttached) {
  ProgramFolder folder(false, "[General]\nConfirm Disconnect=0\n");
  const std::filesystem::path plant = CopyDefaultProject(folder, "plant.opf");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server({plant.string()});
  ASSERT_TRUE(server.started);
  OpcGroupClient client(server.app.GetAppClsid());
  const std::vector<OPCHANDLE> items = client.AddItems({{u"Simulator.Functions.Ramp"}});
  ASSERT_EQ(items.size(), 1u);
  const std::u16string path = paths::FromOs(plant.string());
  ui::ScriptedFileDialogs dialogs({path, path});
  ServerProcess browser(NX_NODE, {NX_PROJECT_PAGE_SCRIPT, server.app.GetPageAddress(), "Simulator"});
  const int exit = browser.WaitForExit(150s, [&] {
    ui::PumpMessages();
    client.Read(items[0]);
  });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  EXPECT_EQ(exit, 0) << browser.Output();
  EXPECT_EQ(text::Utf16ToUtf8(static_cast<const WCHAR*>(server.app.GetProject().GetPath())), plant.string());
  client.Read(items[0]);
}

}  // namespace
}  // namespace nx::app::test
