// A test program that shows the S5 3964R driver's device property sheet in the browser: it
// loads the driver module given, makes a channel and a 3964R device on the driver test host,
// serves the page as page_program.h says, prints
// "model: bcc=<n> cpu=<given>/<n> handshake=<given>/<byte>/<bit> reversed=<n>" whenever the
// device's stored settings change, and runs the sheet until it ends or the program is sent
// SIGINT or SIGTERM.
//   ui_web_s5_3964r_sheet PATH_TO_drv_s5_3964r_u.dll [page_program.h's options]
#include <string>

#include "drivers/siemens/drv_s5_3964r/device_prop.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"3964R", 0);
    auto& prop = *static_cast<nx::s5_3964r::C3964DeviceProp*>(device.CustomProp());
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
          const nx::s5_3964r::S5DeviceSettings s = prop.Get();
          return "bcc=" + std::to_string(s.useBcc) + " cpu=" + std::to_string(s.cpuNumberGiven) + "/" +
                 std::to_string(s.cpuNumber) + " handshake=" + std::to_string(s.handshakeGiven) + "/" +
                 std::to_string(s.handshakeByte) + "/" + std::to_string(s.handshakeBit) +
                 " reversed=" + std::to_string(s.reverseByteOrder);
        }};
  });
}
