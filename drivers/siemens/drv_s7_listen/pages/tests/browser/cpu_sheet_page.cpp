// A test program that shows the property sheet of a virtual CPU of the driver in the browser:
// it loads the driver module given, makes a channel with the devices "Cpu1" (rack 0, slot 2)
// and "Cpu2" on the driver test host, serves the page as page_program.h says, prints
// "cpu: rack=<n> slot=<n>" whenever Cpu2's stored rack or slot changes, and runs Cpu2's sheet
// until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_s7_listen_cpu_sheet PATH_TO_drv_s7_listen_u.dll [page_program.h's options]
#include <cstdio>
#include <string>

#include "drivers/siemens/drv_s7_listen/settings_props.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/text/utf.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui_web/tests/page_program.h"
#include "tests/browser/sheet_watcher.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  using nx::s7listen::CVirtualS7DeviceProp;
  if (argc < 2) {
    std::fprintf(stderr, "usage: ui_web_s7_listen_cpu_sheet PATH_TO_DRIVER_MODULE\n");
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
  auto& first = channel.AddDevice(u"Cpu1", u"Virtual S7-300", 1);
  static_cast<CVirtualS7DeviceProp*>(first.CustomProp())->Set({.rack = 0, .slot = 2});
  auto& device = channel.AddDevice(u"Cpu2", u"Virtual S7-300", 2);
  const nx::driver_test::PageRequest request{&channel, &device, device.CustomProp(), false};
  const nx::driver_test::DriverPages pages(
      request, [&host](CDriverPageEntry* entry) { return host.Entry().AssignDevicePropSheet(entry) != 0; });

  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc - 1, argv + 1), &login, web::testing::LogToStderr);
  if (!web::testing::StartAndAnnounce(display)) return 1;

  CPropertySheet sheet(u"Cpu2 Properties");
  for (CPropertyPage* page : pages.Pages()) sheet.AddPage(page);
  auto& prop = *static_cast<CVirtualS7DeviceProp*>(device.CustomProp());
  std::string reported;
  web::testing::SheetWatcher watcher(sheet, [&] {
    const nx::s7listen::CpuSettings s = prop.Get();
    const std::string now = "cpu: rack=" + std::to_string(s.rack) + " slot=" + std::to_string(s.slot);
    if (now == reported) return;
    reported = now;
    std::printf("%s\n", now.c_str());
    std::fflush(stdout);
  });
  sheet.DoModal();
  return 0;
}
