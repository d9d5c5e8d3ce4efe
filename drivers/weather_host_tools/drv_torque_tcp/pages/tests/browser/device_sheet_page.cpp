// A test program that shows the property sheet of a torque-tool device in the browser: it loads
// the driver module given, makes channel "Channel1" with device "Device1" (ID 192.168.1.10) on
// the driver test host, serves the page as sheet_program.h says, prints
// "model: port=<port> poll=<s> ltr=<revision> disable=<0|1>" whenever the device's stored
// settings change, and runs the sheet until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_torque_device_sheet PATH_TO_drv_torque_tcp_u.dll [sheet_program.h's options]
#include <string>

#include "drivers/weather_host_tools/drv_torque_tcp/device_settings.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  using nx::torque::CTorqueDeviceSettings;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& device = channel.AddDevice(u"Device1", u"All Models", 1);
    device.SetStringId(u"192.168.1.10");
    auto& prop = *static_cast<CTorqueDeviceSettings*>(device.CustomProp());
    return web::testing::SheetContent{
        u"Device1 Properties", nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
          const nx::torque::TorqueSettings s = prop.Get();
          return "port=" + std::to_string(s.port) + " poll=" + std::to_string(s.keepAlivePollTime) +
                 " ltr=" + std::to_string(s.lastResultRevision) + " disable=" + (s.disableOnLastResult ? "1" : "0");
        }};
  });
}
