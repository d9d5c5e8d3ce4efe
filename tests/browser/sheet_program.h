// What the browser tests' programs share: the driver module named by the first argument
// started on the driver test host, and for a sheet program the page display started and
// announced as page_program.h says, then a property sheet of the pages the program makes, run
// until it ends or the program is sent SIGINT or SIGTERM. Whenever the program's description
// of the record the sheet edits changes, "model: <description>" is printed for the test to
// read.
//   PROGRAM PATH_TO_DRIVER_MODULE [page_program.h's options]
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/text/utf.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui_web/tests/page_program.h"
#include "tests/browser/sheet_watcher.h"

namespace nx::ui::web::testing {

// The driver test host with the module named by argv[1] started on it, on this thread as the
// user-interface thread; null (with the reason printed) when the arguments or the module are
// wrong. `exitCode` is then the program's exit code.
inline std::unique_ptr<nx::driver_test::DriverHost> StartHostFromArguments(int argc, char** argv, int& exitCode) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_DRIVER_MODULE [page options]\n", argv[0]);
    exitCode = 2;
    return nullptr;
  }
  RegisterUiThread();
  const std::u16string module = nx::text::Utf8ToUtf16(argv[1]);
  auto host = std::make_unique<nx::driver_test::DriverHost>(module.c_str());
  if (!host->Start()) {
    std::fprintf(stderr, "the driver module %s did not start\n", argv[1]);
    exitCode = 1;
    return nullptr;
  }
  exitCode = 0;
  return host;
}

// What a sheet program shows: the sheet's caption, its pages and the description of the
// record they edit (none printed when empty).
struct SheetContent {
  std::u16string title;
  std::unique_ptr<nx::driver_test::DriverPages> pages;
  std::function<std::string()> describe;
};

// Runs a sheet program: `makeSheet` adds what the sheet edits to the host and makes its pages.
inline int RunSheetProgram(int argc, char** argv,
                           const std::function<SheetContent(nx::driver_test::DriverHost&)>& makeSheet) {
  int exitCode = 0;
  const auto host = StartHostFromArguments(argc, argv, exitCode);
  if (host == nullptr) return exitCode;
  StopOnSignals();  // SIGINT and SIGTERM end the sheet (see SheetWatcher)
  const SheetContent content = makeSheet(*host);

  EnvironmentLogin login;
  PageDisplay display(SettingsFromArguments(argc - 1, argv + 1), &login, LogToStderr);
  if (!StartAndAnnounce(display)) return 1;

  CPropertySheet sheet(content.title.c_str());
  for (CPropertyPage* page : content.pages->Pages()) sheet.AddPage(page);
  std::optional<std::string> reported;
  SheetWatcher watcher(sheet, [&] {
    if (!content.describe) return;
    std::string now = content.describe();
    if (now == reported) return;
    std::printf("model: %s\n", now.c_str());
    std::fflush(stdout);
    reported = std::move(now);
  });
  sheet.DoModal();
  return 0;
}

}  // namespace nx::ui::web::testing
