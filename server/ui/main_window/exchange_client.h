// The data exchange client as the main window opens it (command 40072). There is no second
// process to reach the server's OPC DA server from, so the client's module "dxclient.dll" in
// the program folder is loaded by name and its entry opens the client's main window in this
// process, on the user-interface thread, where the page shows it beside the server's window.
// The module stays loaded once a client has opened from it.
#pragma once

#include <functional>
#include <string>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::ui::main_window {

class CExchangeClient {
 public:
  // Told of a start that failed: the module's path and the system's error code.
  using FailureLog = std::function<void(const CString& commandLine, DWORD error)>;

  CExchangeClient(std::u16string programFolder, FailureLog logFailure);

  // Whether the module is in the program folder (looked at once, when made).
  bool IsPresent() const { return m_present; }
  // Opens the client's window, or brings forward the one already open; false (after the
  // failure was logged) when the module or its entry is missing or the client cannot start.
  bool Open();

  std::u16string ModulePath() const;
  // The client's program path: its ini file and help folder are named after it.
  std::u16string ProgramPath() const;

 private:
  std::u16string m_programFolder;
  FailureLog m_logFailure;
  bool m_present = false;
};

}  // namespace nx::ui::main_window
