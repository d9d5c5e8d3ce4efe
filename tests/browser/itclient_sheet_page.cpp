// A test program that shows the InTouch client driver's device property sheet in the browser:
// it loads the driver module given, makes a channel and a device on the driver test host,
// serves the page as page_program.h says, prints "model: method=<n> mode=<n> maxActive=<n>"
// whenever the device's stored import method, update mode or maximum active time changes, and
// runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_itclient_sheet PATH_TO_itclient_u.dll [page_program.h's options]
#include <string>

#include "drivers/clients/itclient/settings.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"InTouch", 0);
    auto& prop = *static_cast<nx::itclient::CInTouchDeviceSettings*>(device.CustomProp());
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
          return "method=" + std::to_string(prop.GetImportMethod()) + " mode=" + std::to_string(prop.GetUpdateMode()) +
                 " maxActive=" + std::to_string(prop.GetMaxActiveTime());
        }};
  });
}
