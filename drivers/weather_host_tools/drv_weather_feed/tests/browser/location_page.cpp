// A test program that shows the weather device's Location page in a property sheet, with the
// stub service behind it, then opens its Station ID Wizard, which lists the stations near the
// device's ZIP code; it serves the page as page_program.h says and runs until the program is
// sent SIGINT or SIGTERM. It says "location" once the page shows and "wizard" as the dialog
// opens.
//   ui_web_weather_location MODULE FIXTURES [page_program.h's options]
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/test_host/running_tick.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/page_ids.h"
#include "drivers/weather_host_tools/tests/sim/weather_service_codec.h"
#include "platform/net/socket.h"
#include "platform/text/utf.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/user_input.h"
#include "platform/ui_web/tests/page_program.h"
#include "tests/sim/sockets.h"

namespace {

std::string Fixture(const std::string& folder, const std::string& name) {
  std::FILE* file = std::fopen((folder + "/" + name).c_str(), "rb");
  std::string text;
  if (file == nullptr) return text;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0;) text.append(chunk, got);
  std::fclose(file);
  return text;
}

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace nx::ui;
  if (argc < 3) return 2;
  RegisterUiThread();
  web::testing::StopOnSignals();
  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc - 2, argv + 2), &login, web::testing::LogToStderr);
  if (!web::testing::StartAndAnnounce(display)) return 1;

  nx::sim::WeatherServiceCodec codec;
  codec.Serve(1, Fixture(argv[2], "station_list.xml"));
  nx::sim::Simulator simulator(codec);
  nx::sim::TcpServer server(simulator, nx::net::kLoopbackAddress);
  const std::u16string module = nx::text::Utf8ToUtf16(argv[1]);
  nx::driver_test::DriverHost host(module.c_str());
  host.SetHostResolver([](std::u16string_view, DWORD, std::vector<DWORD>& addresses) {
    addresses.push_back(htonl(nx::net::kLoopbackAddress));
    return 0;
  });
  if (!host.Start()) return 1;
  // The pages' timers run on the host's tick.
  nx::driver_test::RunningTick ticker(host.Tick());
  auto& channel = host.AddChannel(u"Weather");
  auto& device = channel.AddDevice(u"Springfield", u"WeatherBug", 0);
  auto& settings = *static_cast<nx::weather::CWeatherDeviceSettings*>(device.CustomProp());
  settings.SetPort(server.Port());
  settings.SetZipCode(u"62701");
  settings.SetStationId(u"SPRFD");
  settings.SetStationName(u"Lincoln Park");
  settings.SetStationLocation(u"Springfield, IL 62701");
  settings.SetStationType(u"NWS");

  nx::driver_test::PageRequest request{&channel, &device, device.CustomProp(), false};
  nx::driver_test::DriverPages pages(
      request, [&host](CDriverPageEntry* entry) { return host.Entry().AssignDevicePropSheet(entry) != 0; });
  CPropertySheet sheet(u"Springfield Properties");
  for (CPropertyPage* page : pages.Pages()) sheet.AddPage(page);
  CPropertyPage* location = pages.Pages()[3];
  std::jthread watcher([&](std::stop_token token) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PostToUiThread([&] {
      sheet.SetActivePage(location);
      Say("location");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    PostToUiThread([&] {
      Say("wizard");
      user::Click(*location, static_cast<int>(nx::weather::pages::kStationWizardButton));
    });
    while (!token.stop_requested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // The Station ID Wizard runs modally inside the page: a stop ends the program at once.
      if (web::testing::stopRequested != 0) std::_Exit(0);
    }
  });
  sheet.DoModal();
  watcher.request_stop();
  watcher.join();
  PumpMessages();
  return 0;
}
