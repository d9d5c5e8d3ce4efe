// A test program that shows the SNMP driver's network discovery dialog in the browser: it
// loads the driver module given, makes a channel and a device on the driver test host, serves
// the page as page_program.h says, opens the device-ID wizard and, once it ends, prints
// "chosen: <result> <device ID> protocol=<n> version=<n> port=<n>" with the device's settings.
//   ui_web_discovery PATH_TO_drv_snmp_u.dll [page_program.h's options]
#include <cstdio>
#include <string>

#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/test_host/driver_host.h"
#include "platform/resources/library.h"
#include "platform/text/utf.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui_web/tests/page_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  if (argc < 2) {
    std::fprintf(stderr, "usage: ui_web_discovery PATH_TO_DRIVER_MODULE\n");
    return 2;
  }
  RegisterUiThread();

  const std::u16string module = nx::text::Utf8ToUtf16(argv[1]);
  nx::driver_test::DriverHost host(module.c_str());
  if (!host.Start()) {
    std::fprintf(stderr, "the driver module %s did not start\n", argv[1]);
    return 1;
  }
  using Wizard = int (*)(CWnd*, CChannel*, CDevice*, CString&);
  const auto wizard = reinterpret_cast<Wizard>(FindLinkedEntry(host.Module(), "fn_OnDeviceIDWizard"));
  if (wizard == nullptr) return 1;
  auto& channel = host.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"Device1", u"Managed Device", 1);

  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc - 1, argv + 1), &login, web::testing::LogToStderr);
  if (!web::testing::StartAndAnnounce(display)) return 1;

  CString id(u"127.0.0.1");
  const int chosen = wizard(nullptr, &channel, &device, id);
  const nx::snmp::SnmpDeviceSettings settings = static_cast<nx::snmp::CSnmpDeviceProp*>(device.CustomProp())->Get();
  std::printf("chosen: %d %s protocol=%d version=%d port=%d\n", chosen,
              nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(id)).c_str(), settings.snmpProtocol, settings.snmpVersion,
              settings.snmpPort);
  std::fflush(stdout);
  return 0;
}
