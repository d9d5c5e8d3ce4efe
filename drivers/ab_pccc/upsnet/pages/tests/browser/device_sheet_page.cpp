// A test program that shows the property sheet of a UPS device of the driver in the browser:
// it loads the driver module given, makes a channel and a device on the driver test host,
// serves the page as page_program.h says, prints "model: port=<n> kind=<k>" whenever the
// device's stored port or community kind changes, and runs the sheet until it ends or the
// program is sent SIGINT or SIGTERM.
//   ui_web_upsnet_device_sheet PATH_TO_upsnet_u.dll [page_program.h's options]
#include <string>

#include "drivers/ab_pccc/upsnet/device_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"Bulletin 1609 UPS", 1);
    auto& prop = *static_cast<nx::upsnet::CUpsDeviceProp*>(device.CustomProp());
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
          const nx::upsnet::UpsDeviceSettings s = prop.Get();
          return "port=" + std::to_string(s.port) + " kind=" + std::to_string(s.communityKind);
        }};
  });
}
