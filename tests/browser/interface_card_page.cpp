// A test program that shows the card driver's Interface Card page in the browser: it loads
// the driver module given, makes a channel on the driver test host, serves the page as
// page_program.h says, prints "model: cardType=<n> network=<n>" whenever the channel's stored
// card type or network changes, and runs the sheet until it ends or the program is sent
// SIGINT or SIGTERM.
//   ui_web_interface_card PATH_TO_cardnet_u.dll [page_program.h's options]
#include <cstdio>
#include <string>

#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/text/utf.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui_web/tests/page_program.h"
#include "tests/browser/sheet_watcher.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  if (argc < 2) {
    std::fprintf(stderr, "usage: ui_web_interface_card PATH_TO_DRIVER_MODULE\n");
    return 2;
  }
  RegisterUiThread();

  const std::u16string module = nx::text::Utf8ToUtf16(argv[1]);
  nx::driver_test::DriverHost host(module.c_str());
  if (!host.Start()) {
    std::fprintf(stderr, "the driver module %s did not start\n", argv[1]);
    return 1;
  }
  // SIGINT and SIGTERM end the sheet (see SheetWatcher).
  web::testing::StopOnSignals();
  auto& channel = host.AddChannel(u"Channel1");
  const nx::driver_test::PageRequest request{&channel, nullptr, channel.CustomProp(), false};
  const nx::driver_test::DriverPages pages(request, [&host](CDriverPageEntry* entry) {
    host.Entry().AssignChannelPropSheet(entry);
    return entry->page != nullptr;
  });

  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc - 1, argv + 1), &login, web::testing::LogToStderr);
  if (!web::testing::StartAndAnnounce(display)) return 1;

  CPropertySheet sheet(u"Channel1 Properties");
  for (CPropertyPage* page : pages.Pages()) sheet.AddPage(page);
  auto& prop = *static_cast<nx::cardnet::CCardChannelProp*>(channel.CustomProp());
  int reportedType = -1;
  int reportedNetwork = -1;
  web::testing::SheetWatcher watcher(sheet, [&] {
    const int type = prop.GetCardType();
    const int network = prop.GetNetwork();
    if (type == reportedType && network == reportedNetwork) return;
    reportedType = type;
    reportedNetwork = network;
    std::printf("model: cardType=%d network=%d\n", type, network);
    std::fflush(stdout);
  });
  sheet.DoModal();
  return 0;
}
