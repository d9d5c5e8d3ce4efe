// A test program that shows the PPI driver's channel property sheet in the browser: it loads
// the driver module given, makes a channel with an S7-200 device of ID 2 on the driver test
// host, serves the page as page_program.h says, prints "model: master=<n>" whenever the
// channel's stored Master ID changes, and runs the sheet until it ends or the program is sent
// SIGINT or SIGTERM.
//   ui_web_s7_ppi_sheet PATH_TO_drv_s7_ppi_u.dll [page_program.h's options]
#include <string>

#include "drivers/siemens/drv_s7_ppi/channel_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    channel.AddDevice(u"Device1", u"S7-200", 2);
    auto& prop = *static_cast<nx::s7ppi::CPpiChannelProp*>(channel.CustomProp());
    return web::testing::SheetContent{u"Channel1 Properties", nx::driver_test::MakeChannelPages(host, channel, false),
                                      [&prop] { return "master=" + std::to_string(prop.Get().masterId); }};
  });
}
