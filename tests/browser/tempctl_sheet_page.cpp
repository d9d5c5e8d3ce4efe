// A test program that shows the temperature controller driver's device property sheet in the
// browser: it loads the driver module given, makes a channel and an enhanced TC16 device on the
// driver test host, serves the page as page_program.h says, prints
// "model: scaling=<n> factor=<f> input=<n>" whenever the device's stored settings change, and
// runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_tempctl_sheet PATH_TO_tempctl_u.dll [page_program.h's options]
#include <cstdio>
#include <string>

#include "drivers/ab_pccc/tempctl/device_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"900-TC16 Enhanced", 1);
    auto& prop = *static_cast<nx::tempctl::CBulletin900DeviceProp*>(device.CustomProp());
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
          const nx::tempctl::Bulletin900DeviceSettings s = prop.Get();
          char factor[32] = {};
          std::snprintf(factor, sizeof factor, "%g", static_cast<double>(s.scalingFactor));
          return "scaling=" + std::to_string(s.processValueScaling) + " factor=" + factor +
                 " input=" + std::to_string(s.inputType);
        }};
  });
}
