// A test program that shows the MPI driver's channel property sheet in the browser: it loads
// the driver module given, makes a channel with an S7-300/400 device at station 2 on the driver
// test host, serves the page as page_program.h says, prints
// "model: local=<n> master=<0|1> highest=<index>" whenever the channel's stored bus settings
// change, and runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_s7_mpi_sheet PATH_TO_drv_s7_mpi_u.dll [page_program.h's options]
#include <string>

#include "drivers/siemens/drv_s7_mpi/channel_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    channel.AddDevice(u"Device1", u"Siemens S7-300/400 family", 2);
    auto& prop = *static_cast<nx::s7mpi::CMpiChannelProp*>(channel.CustomProp());
    return web::testing::SheetContent{
        u"Channel1 Properties", nx::driver_test::MakeChannelPages(host, channel, false), [&prop] {
          const nx::s7mpi::MpiChannelSettings s = prop.Get();
          return "local=" + std::to_string(s.localStation) + " master=" + std::to_string(s.onlyMaster) +
                 " highest=" + std::to_string(s.highestIndex);
        }};
  });
}
