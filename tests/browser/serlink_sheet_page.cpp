// A test program that shows the DF1 serial driver's channel property sheet in the browser: it
// loads the driver module given, makes a channel with an SLC 5/04 device of ID 1 on the driver
// test host, serves the page as page_program.h says, prints
// "model: station=<n> protocol=<n> delay=<n> filter=<0|1>" whenever the channel's stored
// settings change, and runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_serlink_sheet PATH_TO_serlink_u.dll [page_program.h's options]
#include <string>

#include "drivers/ab_pccc/serlink/channel_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    channel.AddDevice(u"Device1", u"SLC 5/04", 1);
    auto& prop = *static_cast<nx::serlink::CDf1ChannelProp*>(channel.CustomProp());
    return web::testing::SheetContent{
        u"Channel1 Properties", nx::driver_test::MakeChannelPages(host, channel, false), [&prop] {
          const nx::serlink::Df1ChannelSettings s = prop.Get();
          return "station=" + std::to_string(s.stationNumber) + " protocol=" + std::to_string(s.protocol) +
                 " delay=" + std::to_string(s.slavePollDelayMs) +
                 " filter=" + std::to_string(s.onlyAcceptOwnStation ? 1 : 0);
        }};
  });
}
