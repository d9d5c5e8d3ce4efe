// A test program that shows the property sheet of a UPS device of the driver in the browser:
// it loads the driver module given, makes a channel and a device on the driver test host,
// serves the page as page_program.h says, prints "model: port=<n> kind=<k>" whenever the
// device's stored port or community kind changes, and runs the sheet until it ends or the
// program is sent SIGINT or SIGTERM.
//   ui_web_upsnet_device_sheet PATH_TO_upsnet_u.dll [page_program.h's options]
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/upsnet/device_prop.h"
#include "drivers/test_host/driver_host.h"
#include "platform/text/utf.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui_web/tests/page_program.h"
#include "tests/browser/sheet_watcher.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  if (argc < 2) {
    std::fprintf(stderr, "usage: ui_web_upsnet_device_sheet PATH_TO_DRIVER_MODULE\n");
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
  auto& device = channel.AddDevice(u"Device1", u"Bulletin 1609 UPS", 1);
  auto& prop = *static_cast<nx::upsnet::CUpsDeviceProp*>(device.CustomProp());
  std::vector<std::unique_ptr<CDriverPageEntry>> entries;
  CPropertySheet sheet(u"Device1 Properties");
  for (LONG index = 0;; ++index) {
    auto entry = std::make_unique<CDriverPageEntry>();
    entry->index = index;
    entry->channel = &channel;
    entry->device = &device;
    entry->customProp = device.CustomProp();
    entry->propertySheet = 1;
    if (host.Entry().AssignDevicePropSheet(entry.get()) == 0) break;
    if (entry->page != nullptr) sheet.AddPage(entry->page);
    entries.push_back(std::move(entry));
  }

  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc - 1, argv + 1), &login, web::testing::LogToStderr);
  if (!web::testing::StartAndAnnounce(display)) return 1;
  int shownPort = -1;
  int shownKind = -1;
  web::testing::SheetWatcher watcher(sheet, [&] {
    const nx::upsnet::UpsDeviceSettings s = prop.Get();
    if (s.port == shownPort && s.communityKind == shownKind) return;
    shownPort = s.port;
    shownKind = s.communityKind;
    std::printf("model: port=%d kind=%d\n", shownPort, shownKind);
    std::fflush(stdout);
  });
  sheet.DoModal();
  return 0;
}
