// A test program that shows the card driver's Interface Card page in the browser: it loads
// the driver module given, makes a channel on the driver test host, serves the page as
// page_program.h says, prints "model: cardType=<n> network=<n>" whenever the channel's stored
// card type or network changes, and runs the sheet until it ends or the program is sent
// SIGINT or SIGTERM.
//   ui_web_interface_card PATH_TO_cardnet_u.dll [page_program.h's options]
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/text/utf.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui_web/tests/page_program.h"

namespace {

// Every 50 ms, on the user-interface thread: reports a change of the channel's record and
// ends the sheet when the program is told to stop.
class Watcher {
 public:
  Watcher(nx::cardnet::CCardChannelProp& prop, CPropertySheet& sheet) : m_prop(prop), m_sheet(sheet) {
    Check();
    m_thread = std::jthread([this](std::stop_token token) {
      while (!token.stop_requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        nx::ui::PostToUiThread([this] { Check(); });
      }
    });
  }
  ~Watcher() {
    m_thread.request_stop();
    m_thread.join();
    nx::ui::PumpMessages();  // the checks posted meanwhile run while this object lives
  }

 private:
  void Check() {
    const int type = m_prop.GetCardType();
    const int network = m_prop.GetNetwork();
    if (type != m_type || network != m_network) {
      m_type = type;
      m_network = network;
      std::printf("model: cardType=%d network=%d\n", type, network);
      std::fflush(stdout);
    }
    if (nx::ui::web::testing::stopRequested != 0 && m_sheet.m_hWnd != nullptr) m_sheet.EndDialog(IDCANCEL);
  }

  nx::cardnet::CCardChannelProp& m_prop;
  CPropertySheet& m_sheet;
  int m_type = -1;
  int m_network = -1;
  std::jthread m_thread;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace nx::ui;
  if (argc < 2) {
    std::fprintf(stderr, "usage: ui_web_interface_card PATH_TO_DRIVER_MODULE\n");
    return 2;
  }
  RegisterUiThread();

  const std::u16string module = nx::text::Utf8ToUtf16(argv[1]);
  nx::driver_test::DriverHost host(module.c_str());
  if (!host.Start()) {
    std::fprintf(stderr, "the driver module %s did not start\n", argv[1]);
    return 1;
  }
  // SIGINT and SIGTERM end the sheet (see Watcher).
  web::testing::StopOnSignals();
  auto& channel = host.AddChannel(u"Channel1");
  const nx::driver_test::PageRequest request{&channel, nullptr, channel.CustomProp(), false};
  const nx::driver_test::DriverPages pages(request, [&host](CDriverPageEntry* entry) {
    host.Entry().AssignChannelPropSheet(entry);
    return entry->page != nullptr;
  });

  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc - 1, argv + 1), &login, web::testing::LogToStderr);
  if (!web::testing::StartAndAnnounce(display)) return 1;

  CPropertySheet sheet(u"Channel1 Properties");
  for (CPropertyPage* page : pages.Pages()) sheet.AddPage(page);
  Watcher watcher(*static_cast<nx::cardnet::CCardChannelProp*>(channel.CustomProp()), sheet);
  sheet.DoModal();
  return 0;
}
