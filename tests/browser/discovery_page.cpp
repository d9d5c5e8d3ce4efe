// A test program that shows the SNMP driver's network discovery dialog in the browser: it
// loads the driver module given, makes a channel and a device on the driver test host, serves
// the page as page_program.h says, opens the device-ID wizard and, once it ends, prints
// "chosen: <result> <device ID> protocol=<n> version=<n> port=<n>" with the device's settings.
//   ui_web_discovery PATH_TO_drv_snmp_u.dll [page_program.h's options]
#include <cstdio>
#include <string>

#include "drivers/snmp/drv_snmp/settings.h"
#include "platform/resources/library.h"
#include "platform/text/utf.h"
#include "tests/browser/sheet_program.h"

int main(int argc, char** argv) {
  using namespace nx::ui;
  int exitCode = 0;
  const auto host = web::testing::StartHostFromArguments(argc, argv, exitCode);
  if (host == nullptr) return exitCode;
  using Wizard = int (*)(CWnd*, CChannel*, CDevice*, CString&);
  const auto wizard = reinterpret_cast<Wizard>(FindLinkedEntry(host->Module(), "fn_OnDeviceIDWizard"));
  if (wizard == nullptr) return 1;
  auto& channel = host->AddChannel(u"Channel1");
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
