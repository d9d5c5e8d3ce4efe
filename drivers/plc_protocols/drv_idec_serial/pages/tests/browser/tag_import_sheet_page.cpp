// A test program that shows an Idec device's property sheet in the browser: it loads the driver
// module given, makes a channel with the device "Device1" (a MicroSmart, ID 1) on the driver
// test host, serves the page as page_program.h says, prints
// "model: file=<file> descriptions=<0|1>" whenever the device's stored tag import settings
// change, and runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_idec_tag_import_sheet PATH_TO_DRIVER_MODULE [page_program.h's options]
#include <string>

#include "drivers/plc_protocols/drv_idec_serial/settings.h"
#include "platform/text/utf.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  using nx::idec::CIdecDeviceProp;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"MicroSmart", 1);
    auto& prop = *static_cast<CIdecDeviceProp*>(device.CustomProp());
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
          const nx::idec::IdecDeviceSettings s = prop.Get();
          return "file=" + nx::text::Utf16ToUtf8(std::u16string_view(s.tagFile, s.tagFile.GetLength())) +
                 " descriptions=" + (s.displayDescriptions ? "1" : "0");
        }};
  });
}
