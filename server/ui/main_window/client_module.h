// A client the main window opens from its module in the program folder: the data exchange
// client (command 40072, "dxclient.dll") and the OPC test client (command 40058,
// "opctarvel.dll"). There is no second process to reach the server's OPC DA server from, so
// the module is loaded by name and its entry (common/contract/dxclient_entry.h) opens the
// client's main window in this process, on the user-interface thread, where the page shows
// it beside the server's window. The module stays loaded once a client has opened from it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/contract/dxclient_entry.h"
#include "common/contract/opctarvel_entry.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::ui::main_window {

struct ClientModuleNames {
  const WCHAR* moduleName;   // the module's file in the program folder
  const char* openName;      // its entry that opens the client
  const WCHAR* programName;  // the client's program: its ini file is named after it
};

inline constexpr ClientModuleNames kExchangeClientNames{kDxClientModuleName, kDxClientOpenName, u"dxclient"};
inline constexpr ClientModuleNames kTestClientNames{kOpcTarvelModuleName, kOpcTarvelOpenName, u"opctarvel"};

class CClientModule {
 public:
  // Told of a start that failed: the module's path and the system's error code.
  using FailureLog = std::function<void(const CString& commandLine, DWORD error)>;

  CClientModule(std::u16string programFolder, const ClientModuleNames& names, FailureLog logFailure);

  // Whether the module is in the program folder (looked at once, when made).
  bool IsPresent() const { return m_present; }
  // Opens the client's window with the parameters, or brings forward the one already open;
  // false (after the failure was logged) when the module or its entry is missing or the
  // client cannot start.
  bool Open(const std::vector<std::u16string>& arguments = {});

  std::u16string ModulePath() const;
  // The client's program path: its ini file and help folder are named after it.
  std::u16string ProgramPath() const;

 private:
  std::u16string m_programFolder;
  ClientModuleNames m_names;
  FailureLog m_logFailure;
  bool m_present = false;
};

}  // namespace nx::ui::main_window
