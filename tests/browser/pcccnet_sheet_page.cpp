// A test program that shows the Ethernet PCCC driver's device property sheet in the browser: it
// loads the driver module given, makes a channel and an SLC 5/05 device on the driver test
// host, serves the page as page_program.h says, prints
// "model: port=<n> size=<n> dst=<n> slot2=<module>" whenever the device's stored settings
// change, and runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_pcccnet_sheet PATH_TO_pcccnet_u.dll [page_program.h's options]
#include <string>

#include "drivers/ab_pccc/pcccnet/device_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"SLC 5/05 Open", 1);
    auto& prop = *static_cast<nx::pcccnet::CAbEthDeviceProp*>(device.CustomProp());
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
          const nx::pcccnet::EthDeviceSettings s = prop.Get();
          return "port=" + std::to_string(s.port) + " size=" + std::to_string(s.requestSize) +
                 " dst=" + std::to_string(s.dst) + " slot2=" + std::to_string(s.slots[1].module);
        }};
  });
}
