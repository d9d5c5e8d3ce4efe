// A test program that shows a Virel serial device's property sheet (Block Sizes, then Data
// Encoding with its import file), from the driver module as the server loads it; it serves
// the page as page_program.h says and runs until the program is sent SIGINT or SIGTERM. It
// says "blocks" once the first page shows and "encoding" as the second does.
//   ui_web_virel_serial_pages MODULE [page_program.h's options]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "drivers/test_host/device_settings_xml.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/text/utf.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui_web/tests/page_program.h"

namespace {

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nx::ui;
  if (argc < 2) return 2;
  RegisterUiThread();
  web::testing::StopOnSignals();
  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc - 1, argv + 1), &login, web::testing::LogToStderr);
  if (!web::testing::StartAndAnnounce(display)) return 1;

  const std::u16string module = nx::text::Utf8ToUtf16(argv[1]);
  nx::driver_test::DriverHost host(module.c_str());
  if (!host.Start()) return 1;
  auto& channel = host.AddChannel(u"Line1");
  auto& device = channel.AddDevice(u"Press3", u"R1 Series", 1);
  nx::driver_test::LoadDeviceSettings(device,
                                      u"<DataEncoding><TagImportFile>/data/press3.txt</TagImportFile>"
                                      u"</DataEncoding>");

  nx::driver_test::PageRequest request{&channel, &device, device.CustomProp(), false};
  nx::driver_test::DriverPages pages(
      request, [&host](CDriverPageEntry* entry) { return host.Entry().AssignDevicePropSheet(entry) != 0; });
  CPropertySheet sheet(u"Press3 Properties");
  for (CPropertyPage* page : pages.Pages()) sheet.AddPage(page);
  std::jthread watcher([&](std::stop_token token) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PostToUiThread([&] { Say("blocks"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    PostToUiThread([&] {
      sheet.SetActivePage(pages.Pages()[1]);
      Say("encoding");
    });
    while (!token.stop_requested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // The sheet runs modally: a stop ends the program at once.
      if (web::testing::stopRequested != 0) std::_Exit(0);
    }
  });
  sheet.DoModal();
  watcher.request_stop();
  watcher.join();
  PumpMessages();
  return 0;
}
