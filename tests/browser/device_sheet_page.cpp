// A test program that shows the Modbus Ethernet driver's device property sheet in the
// browser: it loads the driver module given, makes a channel and a device on the driver test
// host, serves the page as page_program.h says, prints "model: holdingBlock=<n>" whenever
// the device's stored holding-register block size changes, and runs the sheet until it ends
// or the program is sent SIGINT or SIGTERM.
//   ui_web_device_sheet PATH_TO_drv_modbus_tcp_u.dll [page_program.h's options]
#include <string>

#include "drivers/modbus/drv_modbus_tcp/device_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"Modbus", 1);
    device.SetStringId(u"<192.168.1.20>.1");
    auto& prop = *static_cast<nx::modbus_tcp::CModbusEthernetDeviceProp*>(device.CustomProp());
    return web::testing::SheetContent{u"Device1 Properties",
                                      nx::driver_test::MakeDevicePages(host, channel, device, false),
                                      [&prop] { return "holdingBlock=" + std::to_string(prop.Get().holdingBlock); }};
  });
}
