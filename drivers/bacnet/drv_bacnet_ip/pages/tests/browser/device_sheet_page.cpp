// A test program that shows the property sheet of a BACnet device in the browser: it loads the
// driver module given, makes channel "Channel1" with device "Device1" (ID 1.100) on the driver
// test host, serves the page as page_program.h says, prints
// "model: cov=<mode> method=<method> types=<hex> priority=<n>" whenever the device's stored
// settings change, and runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_bacnet_device_sheet PATH_TO_drv_bacnet_ip_u.dll [page_program.h's options]
#include <cstdio>
#include <string>

#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  using nx::bacnet::CBacnetDeviceProp;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"BACnet", 1);
    device.SetStringId(u"1.100");
    auto& prop = *static_cast<CBacnetDeviceProp*>(device.CustomProp());
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
          const nx::bacnet::BacnetDeviceSettings s = prop.Get();
          char types[16];
          std::snprintf(types, sizeof types, "%X", static_cast<unsigned>(s.importObjectTypes));
          return "cov=" + std::to_string(static_cast<unsigned>(s.covMode)) +
                 " method=" + std::to_string(static_cast<unsigned>(s.importMethod)) + " types=" + types +
                 " priority=" + std::to_string(s.commandPriority);
        }};
  });
}
