// CClientApp: the data exchange client's application object. It is never the process's own
// application object: the program "dxclient" and the server both open it through the module's
// entry (common/contract/dxclient_entry.h) on their user-interface thread. It loads the text
// module, keeps the client to one instance, derives its file paths from the program path,
// keeps the custom remote machines of the ini file, owns the machine table and the worker
// that reconnects lost servers, and makes the main window.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/cmd_target.h"
#include "tools/dxclient/core/client_services.h"
#include "tools/dxclient/core/machine.h"
#include "tools/dxclient/core/reconnection.h"

namespace nx::service {
class InstanceLock;
}

namespace nx::dxclient {

class CMainWnd;

// The command line: the standard parameters and the "nonetwork" switch, which clears the
// network-browsing flag (no part of the client reads it yet).
class CClientCommandLineInfo {
 public:
  // One parameter; `isFlag` when it began with "-" or "/" (which is then left off).
  void ParseParam(const WCHAR* param, bool isFlag, bool isLast);
  void Parse(std::span<const std::u16string> arguments);

  bool m_networkBrowsing = true;
  CString m_strFileName;  // the first parameter that is no switch
};

class CClientApp : public CCmdTarget {
 public:
  static constexpr const WCHAR* kTextModuleName = u"dxclient_text.dll";
  static constexpr const WCHAR* kCustomMachinesSection = u"Custom Remote Machines";
  static constexpr UINT kShowRequestMessage = WM_USER + 7;

  CClientApp();
  ~CClientApp() override;
  CClientApp(const CClientApp&) = delete;
  CClientApp& operator=(const CClientApp&) = delete;

  // The client that runs in this process, or null.
  static CClientApp* Current();

  // The start-up, in order; false ends the client quietly. `textModule` names the text
  // module (a bare name: the program folder first); `ownsProcess`: closing the main window
  // ends the thread's message loop.
  bool InitInstance(const std::u16string& programPath, std::span<const std::u16string> arguments,
                    bool ownsProcess = false, const WCHAR* textModule = kTextModuleName);
  // The shut-down; once, after the main window has gone (or InitInstance failed).
  void ExitInstance();

  // The text numbered `id` of the text module; empty when it has none.
  CString LoadText(UINT id) const;
  HMODULE GetTextModule() const { return m_textModule; }
  // True when InitInstance found another client running (and brought its window forward).
  bool IsOtherInstance() const { return m_otherInstance; }

  const std::u16string& IniPath() const { return m_iniPath; }
  const std::u16string& ProgramFolder() const { return m_programFolder; }
  const std::u16string& HelpFilePath() const { return m_helpFilePath; }
  const nx::ui::CAppProfile& Profile() const { return m_profile; }
  const CClientCommandLineInfo& CommandLine() const { return m_commandLine; }

  // Opens the help file: HELP_CONTEXT shows topic `data`, any other command the default topic.
  void WinHelp(DWORD_PTR data, UINT command);

  CMachine* FindOrCreateMachine(const WCHAR* name);
  CMachineList& Machines() { return *m_machines; }
  void GetCustomMachines(std::vector<CString>& names) const { names = m_customMachines; }
  // Appends the name unless one equal to it ignoring case is there; true when added.
  bool AddCustomMachine(const WCHAR* name);
  // Removes the first name equal to it ignoring case; true when one was removed.
  bool RemoveCustomMachine(const WCHAR* name);
  void LoadCustomMachines();
  void SaveCustomMachines() const;

  CMainWnd* GetMainWnd() const { return m_mainWnd.get(); }
  bool IsMainWindowAlive() const;
  // Hands (code, parameter) to the main window's panes, when it exists.
  void NotifyViews(WPARAM code, LPARAM parameter);
  // Brings the main window forward, restoring it when minimised.
  void BringForward();
  // The main window is being destroyed: the client ends after the message that destroys it.
  void OnMainWindowGone();
  // What else happens when the main window has gone (the module's entry ends the client).
  void SetOnMainWindowGone(std::function<void()> gone) { m_onMainWindowGone = std::move(gone); }

  // The module whose version the about box shows (null: the program).
  HMODULE GetVersionModule() const { return m_versionModule; }
  void SetVersionModule(HMODULE module) { m_versionModule = module; }

  const ClientServices& Services() const { return m_services; }
  CReconnectionWorker& Reconnection() { return *m_worker; }

 private:
  bool TakeInstanceLock();
  void DerivePaths(const std::u16string& programPath);

  HMODULE m_textModule = nullptr;
  HMODULE m_versionModule = nullptr;
  std::unique_ptr<nx::service::InstanceLock> m_instanceLock;
  bool m_otherInstance = false;
  bool m_ownsProcess = false;
  bool m_exited = false;
  bool m_comEntered = false;
  DWORD m_serverListCookie = 0;  // the server list registered by the client
  std::function<void()> m_onMainWindowGone;
  std::u16string m_iniPath;
  std::u16string m_programFolder;
  std::u16string m_helpFilePath;
  nx::ui::CAppProfile m_profile;
  std::vector<CString> m_customMachines;
  ClientServices m_services;
  std::unique_ptr<CMachineList> m_machines;
  std::unique_ptr<CReconnectionWorker> m_worker;
  CClientCommandLineInfo m_commandLine;
  std::unique_ptr<CMainWnd> m_mainWnd;
};

// Text 5005, the label of the local computer's node in the trees (cached once non-empty).
CString GetLocalMachineLabel();
// The computer's name (cached once non-empty); empty when it cannot be read.
CString GetLocalComputerName();

}  // namespace nx::dxclient
