// A test program that shows the property sheet of a Triconex device in the browser: it loads the
// driver module given, makes channel "Channel1" with Tricon "Device1" (ID 1, primary CM
// 10.78.0.2) on the driver test host, serves the page as sheet_program.h says, prints
// "model: period=<ms> interval=<s> file=<name> node=<name>" whenever the device's stored settings
// change, and runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_triconex_device_sheet PATH_TO_drv_triconex_tcp_u.dll [sheet_program.h's options]
#include <string>

#include "drivers/plc_protocols/drv_triconex_tcp/device_prop.h"
#include "platform/text/utf.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  using nx::triconex::CTriconexDeviceProp;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"Tricon", 1);
    auto& prop = *static_cast<CTriconexDeviceProp*>(device.CustomProp());
    nx::triconex::TriconexDeviceSettings settings = prop.Get();
    settings.primaryCm = 0x0A4E0002;
    prop.Set(settings);
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
          const nx::triconex::TriconexDeviceSettings s = prop.Get();
          return "period=" + std::to_string(s.periodMs) + " interval=" + std::to_string(s.subscriptionS) +
                 " file=" + nx::text::Utf16ToUtf8(s.importFile) + " node=" + nx::text::Utf16ToUtf8(s.importNode);
        }};
  });
}
