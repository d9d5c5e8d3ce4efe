// A test program that shows a DirectLOGIC serial device's property sheet in the browser: it
// loads the driver module given, makes a channel with the device "Device1" (a DL-06, station
// 1) on the driver test host, serves the page as page_program.h says, prints
// "model: file=<file> kind=<0|1> descriptions=<0|1>" whenever the device's stored tag import
// settings change, and runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_adkoyo_tag_import_sheet PATH_TO_DRIVER_MODULE [page_program.h's options]
#include <string>

#include "drivers/adkoyo/common/tag_import_prop.h"
#include "platform/text/utf.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  using nx::adkoyo::CTagImportProp;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"DL-06", 1);
    auto& prop = *static_cast<CTagImportProp*>(device.CustomProp());
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
          const nx::adkoyo::TagImportSettings s = prop.Get();
          return "file=" + nx::text::Utf16ToUtf8(s.importFile) + " kind=" + std::to_string(s.programFile) +
                 " descriptions=" + (s.DisplayDescriptions() ? "1" : "0");
        }};
  });
}
