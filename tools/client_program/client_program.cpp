#include "tools/client_program/client_program.h"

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
#include "platform/ui/modal.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/window.h"
#include "platform/ui_web/page_display.h"

namespace {

class CProgram final : public CWinApp {
 public:
  CProgram(const nx::tools::ClientModule& module, std::span<char* const> arguments) : m_names(module) {
    for (char* argument : arguments) m_arguments.push_back(nx::text::Utf8ToUtf16(argument));
  }

  BOOL InitInstance() override {
    nx::ui::RegisterUiThread();
    m_module = LoadLibrary(m_names.fileName);
    if (m_module == nullptr) return FALSE;
    auto open = reinterpret_cast<DxClientOpenFunction>(GetProcAddress(m_module, m_names.openName));
    m_close = reinterpret_cast<DxClientCloseFunction>(GetProcAddress(m_module, m_names.closeName));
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
    m_display = std::make_unique<nx::ui::web::PageDisplay>(nx::ui::web::ReadWebSettings(programPath + u".ini"), nullptr,
                                                           [program = m_names.programName](std::string_view line) {
                                                             std::fprintf(stderr, "%s: %.*s\n", program,
                                                                          static_cast<int>(line.size()), line.data());
                                                           });
    if (const std::string problem = m_display->Start(); !problem.empty()) {
      std::fprintf(stderr, "%s: the page cannot be served: %s\n", m_names.programName, problem.c_str());
      return FALSE;
    }
    std::printf("%s: the page is at %s\n", m_names.programName, m_display->server().Address().c_str());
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
  const nx::tools::ClientModule m_names;
  std::vector<std::u16string> m_arguments;
  HMODULE m_module = nullptr;
  bool m_broughtUp = false;
  DxClientCloseFunction m_close = nullptr;
  std::unique_ptr<nx::ui::web::PageDisplay> m_display;
};

}  // namespace

namespace nx::tools {

void CloseMainWindowOnStopSignals() {
  // Kept to the process's end, so that a second signal while the program ends is ignored.
  static auto* const stop = new nx::service::StopSignals([](int) {
    nx::ui::PostToUiThread([] {
      // Inside a modal loop the main window's close would run under the dialog or box, which
      // may wait for a user who is not there: a quit ends every loop instead (each dialog
      // cancelled, each box given its default answer) and the program ends after its own.
      if (nx::ui::ModalLoopRunning()) {
        PostQuitMessage(0);
      } else if (CWnd* window = AfxGetMainWnd()) {
        window->PostMessage(WM_CLOSE);
      } else {
        PostQuitMessage(0);
      }
    });
  });
  (void)stop;
}

int RunClientProgram(const ClientModule& module, int argc, char** argv) {
  CProgram program(module, std::span<char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  CloseMainWindowOnStopSignals();
  if (!program.InitInstance()) {
    program.ExitInstance();
    return program.BroughtUp() ? 0 : 1;
  }
  return program.Run();
}

}  // namespace nx::tools
