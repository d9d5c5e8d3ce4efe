// A test program that shows the property sheet of an S7-300 device of the driver in the
// browser: it loads the driver module given, makes a channel and a device on the driver test
// host, serves the page as page_program.h says, prints "model: port=<n> rack=<n>" whenever the
// device's stored port or rack changes, and runs the sheet until it ends or the program is
// sent SIGINT or SIGTERM.
//   ui_web_s7_tcp_device_sheet PATH_TO_drv_s7_tcp_u.dll [page_program.h's options]
#include <string>

#include "drivers/siemens/drv_s7_tcp/device_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"S7-300", 1);
    device.SetStringId(u"192.168.1.20");
    auto& prop = *static_cast<nx::s7tcp::CS7DeviceProp*>(device.CustomProp());
    return web::testing::SheetContent{u"Device1 Properties",
                                      nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
                                        const nx::s7tcp::S7DeviceSettings s = prop.Get();
                                        return "port=" + std::to_string(s.port) + " rack=" + std::to_string(s.rack);
                                      }};
  });
}
