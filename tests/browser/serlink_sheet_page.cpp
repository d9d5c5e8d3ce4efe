// A test program that shows the DF1 serial driver's channel property sheet in the browser: it
// loads the driver module given, makes a channel with an SLC 5/04 device of ID 1 on the driver
// test host, serves the page as page_program.h says, prints
// "model: station=<n> protocol=<n> delay=<n> filter=<0|1>" whenever the channel's stored
// settings change, and runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_serlink_sheet PATH_TO_serlink_u.dll [page_program.h's options]
#include <cstdio>
#include <string>

#include "drivers/ab_pccc/serlink/channel_prop.h"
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
    std::fprintf(stderr, "usage: ui_web_serlink_sheet PATH_TO_DRIVER_MODULE\n");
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
  channel.AddDevice(u"Device1", u"SLC 5/04", 1);
  const auto pages = nx::driver_test::MakeChannelPages(host, channel, false);

  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc - 1, argv + 1), &login, web::testing::LogToStderr);
  if (!web::testing::StartAndAnnounce(display)) return 1;

  CPropertySheet sheet(u"Channel1 Properties");
  for (CPropertyPage* page : pages->Pages()) sheet.AddPage(page);
  auto& prop = *static_cast<nx::serlink::CDf1ChannelProp*>(channel.CustomProp());
  std::string reported;
  web::testing::SheetWatcher watcher(sheet, [&] {
    const nx::serlink::Df1ChannelSettings s = prop.Get();
    const std::string now = "station=" + std::to_string(s.stationNumber) + " protocol=" + std::to_string(s.protocol) +
                            " delay=" + std::to_string(s.slavePollDelayMs) +
                            " filter=" + std::to_string(s.onlyAcceptOwnStation ? 1 : 0);
    if (now == reported) return;
    reported = now;
    std::printf("model: %s\n", now.c_str());
    std::fflush(stdout);
  });
  sheet.DoModal();
  return 0;
}
