// A test program that shows the property sheet of a ControlLogix device of the driver in the
// browser: it loads the driver module given, makes a channel and a device on the driver test
// host, serves the page as page_program.h says, and runs the sheet until it ends or the program
// is sent SIGINT or SIGTERM.
//   ui_web_cipnet_device_sheet PATH_TO_cipnet_u.dll [page_program.h's options]
#include <string>

#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"ControlLogix 5500", 1);
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), {}};
  });
}
