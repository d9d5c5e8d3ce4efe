// A test program that shows the property sheet of a TwinCAT PLC device of the driver in the
// browser: it loads the driver module given, makes a channel and a device on the driver test
// host, serves the page as page_program.h says, prints "model: port=<n> filter=<text>" whenever
// the device's stored port or filter string changes, and runs the sheet until it ends or the
// program is sent SIGINT or SIGTERM.
//   ui_web_adsdrv_device_sheet PATH_TO_adsdrv_u.dll [page_program.h's options]
#include <string>

#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/utf.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"TwinCAT PLC", 1);
    auto& settings = *static_cast<nx::adsdrv::CAdsDeviceSettings*>(device.CustomProp());
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&settings] {
          const CString filter = settings.GetFilterString();
          return "port=" + std::to_string(settings.GetPort()) + " filter=" + nx::text::Utf16ToUtf8(ViewOf(filter));
        }};
  });
}
