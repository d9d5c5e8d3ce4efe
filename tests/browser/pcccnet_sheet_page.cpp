// A test program that shows the Ethernet PCCC driver's device property sheet in the browser: it
// loads the driver module given, makes a channel and an SLC 5/05 device on the driver test
// host, serves the page as page_program.h says, prints
// "model: port=<n> size=<n> dst=<n> slot2=<module>" whenever the device's stored settings
// change, and runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_pcccnet_sheet PATH_TO_pcccnet_u.dll [page_program.h's options]
#include <cstdio>
#include <string>

#include "drivers/ab_pccc/pcccnet/device_prop.h"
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
    std::fprintf(stderr, "usage: ui_web_pcccnet_sheet PATH_TO_DRIVER_MODULE\n");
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
  auto& device = channel.AddDevice(u"Device1", u"SLC 5/05 Open", 1);
  const nx::driver_test::PageRequest request{&channel, &device, device.CustomProp(), false};
  const nx::driver_test::DriverPages pages(
      request, [&host](CDriverPageEntry* entry) { return host.Entry().AssignDevicePropSheet(entry) != 0; });

  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc - 1, argv + 1), &login, web::testing::LogToStderr);
  if (!web::testing::StartAndAnnounce(display)) return 1;

  CPropertySheet sheet(u"Device1 Properties");
  for (CPropertyPage* page : pages.Pages()) sheet.AddPage(page);
  auto& prop = *static_cast<nx::pcccnet::CAbEthDeviceProp*>(device.CustomProp());
  std::string reported;
  web::testing::SheetWatcher watcher(sheet, [&] {
    const nx::pcccnet::EthDeviceSettings s = prop.Get();
    const std::string now = "port=" + std::to_string(s.port) + " size=" + std::to_string(s.requestSize) +
                            " dst=" + std::to_string(s.dst) + " slot2=" + std::to_string(s.slots[1].module);
    if (now == reported) return;
    reported = now;
    std::printf("model: %s\n", now.c_str());
    std::fflush(stdout);
  });
  sheet.DoModal();
  return 0;
}
