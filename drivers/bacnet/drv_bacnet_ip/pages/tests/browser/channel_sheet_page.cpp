// A test program that shows the property sheet of a BACnet channel in the browser: it loads the
// driver module given, makes channel "Channel1" on the driver test host, serves the page as
// page_program.h says, prints "model: port=<n> foreign=<0|1> ttl=<n>" whenever the channel's
// stored settings change, and runs the sheet until it ends or the program is sent SIGINT or
// SIGTERM.
//   ui_web_bacnet_channel_sheet PATH_TO_drv_bacnet_ip_u.dll [page_program.h's options]
#include <string>

#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  using nx::bacnet::CBacnetChannelProp;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& prop = *static_cast<CBacnetChannelProp*>(channel.CustomProp());
    return web::testing::SheetContent{
        u"Channel1 Properties", nx::driver_test::MakeChannelPages(host, channel, false), [&prop] {
          const nx::bacnet::BacnetChannelSettings s = prop.Get();
          return "port=" + std::to_string(s.udpPort) + " foreign=" + std::to_string(s.foreignDevice ? 1 : 0) +
                 " ttl=" + std::to_string(s.timeToLive);
        }};
  });
}
