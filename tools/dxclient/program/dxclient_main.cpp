// The program "dxclient": a thin start-up around the client's module. It opens the client's
// window through the module's entry, serves it on a page of its own (the "Web" section of
// its ini file, loopback by default) and prints the page's address. Started while a client
// runs, it brings that client's window forward and ends. SIGTERM and SIGINT close the window.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "common/contract/dxclient_entry.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/service/stop_signals.h"
#include "platform/sync/message_queue.h"
#include "platform/text/utf.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/window.h"
#include "platform/ui_web/page_display.h"

namespace {

class CProgram final : public CWinApp {
 public:
  explicit CProgram(std::span<char* const> arguments) {
    for (char* argument : arguments) m_arguments.push_back(nx::text::Utf8ToUtf16(argument));
  }

  BOOL InitInstance() override {
    nx::ui::RegisterUiThread();
    m_module = LoadLibrary(kDxClientModuleName);
    if (m_module == nullptr) return FALSE;
    auto open = reinterpret_cast<DxClientOpenFunction>(GetProcAddress(m_module, kDxClientOpenName));
    m_close = reinterpret_cast<DxClientCloseFunction>(GetProcAddress(m_module, kDxClientCloseName));
    if (open == nullptr || m_close == nullptr) return FALSE;
    const std::u16string programPath = nx::paths::ProgramPath();
    std::vector<const WCHAR*> texts;
    for (const std::u16string& argument : m_arguments) texts.push_back(argument.c_str());
    DxClientStart start;
    start.flags = kDxClientOwnsProcess;
    start.programPath = programPath.c_str();
    start.arguments = texts.data();
    start.argumentCount = static_cast<std::uint32_t>(texts.size());
    const std::int32_t opened = open(&start);
    m_broughtUp = opened == kDxClientBroughtUp;
    if (opened != kDxClientOpened) return FALSE;
    m_pMainWnd = CWnd::FromHandle(start.mainWindow);
    m_display = std::make_unique<nx::ui::web::PageDisplay>(
        nx::ui::web::ReadWebSettings(programPath + u".ini"), nullptr, [](std::string_view line) {
          std::fprintf(stderr, "dxclient: %.*s\n", static_cast<int>(line.size()), line.data());
        });
    if (const std::string problem = m_display->Start(); !problem.empty()) {
      std::fprintf(stderr, "dxclient: the page cannot be served: %s\n", problem.c_str());
      return FALSE;
    }
    std::printf("dxclient: the page is at %s\n", m_display->server().Address().c_str());
    std::fflush(stdout);
    return TRUE;
  }

  // Another client ran and was brought forward: this start ends as it should.
  bool BroughtUp() const { return m_broughtUp; }

  int ExitInstance() override {
    m_pMainWnd = nullptr;
    if (m_close != nullptr) m_close();
    m_close = nullptr;
    m_display.reset();
    // The module stays loaded: work it posted may still be queued.
    return 0;
  }

 private:
  std::vector<std::u16string> m_arguments;
  HMODULE m_module = nullptr;
  bool m_broughtUp = false;
  DxClientCloseFunction m_close = nullptr;
  std::unique_ptr<nx::ui::web::PageDisplay> m_display;
};

}  // namespace

int main(int argc, char** argv) {
  CProgram program(std::span<char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  // Kept to the process's end, so that a second signal while the program ends is ignored.
  static auto* const stop = new nx::service::StopSignals([](int) {
    nx::ui::PostToUiThread([] {
      if (CWnd* window = AfxGetMainWnd()) {
        window->PostMessage(WM_CLOSE);
      } else {
        PostQuitMessage(0);
      }
    });
  });
  (void)stop;
  if (!program.InitInstance()) {
    program.ExitInstance();
    return program.BroughtUp() ? 0 : 1;
  }
  return program.Run();
}
