// A test program that shows the property sheet of an S7-300 device of the driver in the
// browser: it loads the driver module given, makes a channel and a device on the driver test
// host, serves the page as page_program.h says, prints "model: port=<n> rack=<n>" whenever the
// device's stored port or rack changes, and runs the sheet until it ends or the program is
// sent SIGINT or SIGTERM.
//   ui_web_s7_tcp_device_sheet PATH_TO_drv_s7_tcp_u.dll [page_program.h's options]
#include <cstdio>
#include <string>

#include "drivers/siemens/drv_s7_tcp/device_prop.h"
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
    std::fprintf(stderr, "usage: ui_web_s7_tcp_device_sheet PATH_TO_DRIVER_MODULE\n");
    return 2;
  }
  RegisterUiThread();
  const std::u16string module = nx::text::Utf8ToUtf16(argv[1]);
  nx::driver_test::DriverHost host(module.c_str());
  if (!host.Start()) {
    std::fprintf(stderr, "the driver module %s did not start\n", argv[1]);
    return 1;
  }
  web::testing::StopOnSignals();
  auto& channel = host.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"Device1", u"S7-300", 1);
  device.SetStringId(u"192.168.1.20");
  const nx::driver_test::PageRequest request{&channel, &device, device.CustomProp(), false};
  const nx::driver_test::DriverPages pages(
      request, [&host](CDriverPageEntry* entry) { return host.Entry().AssignDevicePropSheet(entry) != 0; });

  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc - 1, argv + 1), &login, web::testing::LogToStderr);
  if (!web::testing::StartAndAnnounce(display)) return 1;

  CPropertySheet sheet(u"Device1 Properties");
  for (CPropertyPage* page : pages.Pages()) sheet.AddPage(page);
  auto& prop = *static_cast<nx::s7tcp::CS7DeviceProp*>(device.CustomProp());
  std::string reported;
  web::testing::SheetWatcher watcher(sheet, [&] {
    const nx::s7tcp::S7DeviceSettings s = prop.Get();
    const std::string now = "model: port=" + std::to_string(s.port) + " rack=" + std::to_string(s.rack);
    if (now == reported) return;
    reported = now;
    std::printf("%s\n", now.c_str());
    std::fflush(stdout);
  });
  sheet.DoModal();
  return 0;
}
