// A test program that shows the system monitor's counter browse dialog in the browser, with the
// tree opened at Memory and its counters picked, serves the page as page_program.h says, and
// runs the dialog until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_sysmon_browse [page_program.h's options]
#include <chrono>
#include <thread>

#include "drivers/weather_host_tools/drv_sysmon/machine_path.h"
#include "drivers/weather_host_tools/drv_sysmon/pages/counter_browse.h"
#include "drivers/weather_host_tools/drv_sysmon/pages/page_ids.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui_web/tests/page_program.h"

namespace {

using nx::sysmon::pages::CCounterBrowseDlg;

// Opens the machine and Memory and picks Memory's counters, as a user would.
void PickMemory(CCounterBrowseDlg& dialog) {
  auto& tree = dialog.Tree();
  const HTREEITEM root = tree.GetRootItem();
  tree.Expand(root, TVE_EXPAND);
  for (HTREEITEM object = tree.GetChildItem(root); object != nullptr; object = tree.GetNextSiblingItem(object)) {
    if (tree.TextOf(object) != u"Memory") continue;
    tree.Expand(object, TVE_EXPAND);
    tree.SelectItem(object);
    dialog.OnAdd();
  }
  std::printf("picked\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nx::ui;
  RegisterUiThread();
  web::testing::StopOnSignals();
  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc, argv), &login, web::testing::LogToStderr);
  if (!web::testing::StartAndAnnounce(display)) return 1;

  CCounterBrowseDlg dialog(nx::sysmon::BuildMachinePath(u"localhost"), u"localhost");
  PostToUiThread([&dialog] { PickMemory(dialog); });
  std::jthread watcher([&dialog](std::stop_token token) {
    while (!token.stop_requested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      PostToUiThread([&dialog] {
        if (web::testing::stopRequested != 0 && dialog.m_hWnd != nullptr) dialog.EndDialog(IDCANCEL);
      });
    }
  });
  dialog.DoModal();
  watcher.request_stop();
  watcher.join();
  PumpMessages();
  return 0;
}
