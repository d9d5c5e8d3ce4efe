// A test program that shows the card driver's Interface Card page in the browser: it loads
// the driver module given, makes a channel on the driver test host, serves the page as
// page_program.h says, prints "model: cardType=<n> network=<n>" whenever the channel's stored
// card type or network changes, and runs the sheet until it ends or the program is sent
// SIGINT or SIGTERM.
//   ui_web_interface_card PATH_TO_cardnet_u.dll [page_program.h's options]
#include <string>

#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& prop = *static_cast<nx::cardnet::CCardChannelProp*>(channel.CustomProp());
    return web::testing::SheetContent{
        u"Channel1 Properties", nx::driver_test::MakeChannelPages(host, channel, false), [&prop] {
          return "cardType=" + std::to_string(prop.GetCardType()) + " network=" + std::to_string(prop.GetNetwork());
        }};
  });
}
