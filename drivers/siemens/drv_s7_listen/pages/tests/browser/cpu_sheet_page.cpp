// A test program that shows the property sheet of a virtual CPU of the driver in the browser:
// it loads the driver module given, makes a channel with the devices "Cpu1" (rack 0, slot 2)
// and "Cpu2" on the driver test host, serves the page as page_program.h says, prints
// "model: rack=<n> slot=<n>" whenever Cpu2's stored rack or slot changes, and runs Cpu2's sheet
// until it ends or the program is sent SIGINT or SIGTERM.
//   ui_web_s7_listen_cpu_sheet PATH_TO_drv_s7_listen_u.dll [page_program.h's options]
#include <string>

#include "drivers/siemens/drv_s7_listen/settings_props.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  using nx::s7listen::CVirtualS7DeviceProp;
  return web::testing::RunSheetProgram(argc, argv, [](nx::driver_test::DriverHost& host) {
    auto& channel = host.AddChannel(u"Channel1");
    auto& first = channel.AddDevice(u"Cpu1", u"Virtual S7-300", 1);
    static_cast<CVirtualS7DeviceProp*>(first.CustomProp())->Set({.rack = 0, .slot = 2});
    auto& device = channel.AddDevice(u"Cpu2", u"Virtual S7-300", 2);
    auto& prop = *static_cast<CVirtualS7DeviceProp*>(device.CustomProp());
    return web::testing::SheetContent{u"Cpu2 Properties",
                                      nx::driver_test::MakeDevicePages(host, channel, device, false), [&prop] {
                                        const nx::s7listen::CpuSettings s = prop.Get();
                                        return "rack=" + std::to_string(s.rack) + " slot=" + std::to_string(s.slot);
                                      }};
  });
}
