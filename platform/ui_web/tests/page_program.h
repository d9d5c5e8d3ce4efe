// What the browser tests' programs share: the display's settings from the command line, a
// login from the environment, the log on stderr, "page: <address>" on stdout once the page is
// served, and a stop flag raised by SIGINT and SIGTERM.
//   [--address A] [--port P] [--tls CERTIFICATE KEY]    (127.0.0.1 and any free port by default)
//   NX_PAGE_LOGIN="user:password"                       the one login accepted, where one is needed
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ui_web/login_check.h"
#include "platform/ui_web/page_display.h"

namespace nx::ui::web::testing {

inline volatile std::sig_atomic_t stopRequested = 0;

inline void StopOnSignals() {
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
}

inline WebSettings SettingsFromArguments(int argc, char** argv) {
  WebSettings settings;
  settings.port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--address" && i + 1 < argc) {
      settings.address = argv[++i];
    } else if (option == "--port" && i + 1 < argc) {
      settings.port = static_cast<std::uint16_t>(std::atoi(argv[++i]));
    } else if (option == "--tls" && i + 2 < argc) {
      settings.certificateFile = argv[++i];
      settings.keyFile = argv[++i];
    }
  }
  return settings;
}

class EnvironmentLogin : public LoginCheck {
 public:
  bool CheckLogin(std::string_view user, std::string_view password) override {
    const char* login = std::getenv("NX_PAGE_LOGIN");
    if (login == nullptr) return false;
    const std::string_view expected = login;
    const std::size_t colon = expected.find(':');
    return colon != std::string_view::npos && colon > 0 && user == expected.substr(0, colon) &&
           password == expected.substr(colon + 1);
  }
};

inline void LogToStderr(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

// Starts the display and says where; false (after saying why) when it could not start.
inline bool StartAndAnnounce(PageDisplay& display) {
  if (const std::string problem = display.Start(); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return false;
  }
  std::printf("page: %s\n", display.server().Address().c_str());
  std::fflush(stdout);
  return true;
}

}  // namespace nx::ui::web::testing
