// A test program that shows the property sheet of an Opto22 device in the browser: it loads the
// driver module given, makes channel "Channel1" with device "Device1" (ID 192.168.1.10) on the
// driver test host, serves the page as sheet_program.h says, prints
// "model: protocol=<0|1> port=<port> engine=<port> file=<file>" whenever the device's stored
// settings change, and runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_opto22_device_sheet PATH_TO_drv_opto22_tcp_u.dll [sheet_program.h's options]
#include <string>

#include "drivers/plc_protocols/drv_opto22_tcp/settings.h"
#include "platform/text/utf.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  using nx::opto22::COptoDeviceProp;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"Opto22", 1);
    device.SetStringId(u"192.168.1.10");
    auto& prop = *static_cast<COptoDeviceProp*>(device.CustomProp());
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
          const nx::opto22::OptoSettings s = prop.Get();
          return "protocol=" + std::to_string(s.ioUnitProtocol) + " port=" + std::to_string(s.ioUnitPort) +
                 " engine=" + std::to_string(s.controlEnginePort) +
                 " file=" + nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(s.importFile));
        }};
  });
}
