// The application object of the server program: it owns everything that lives as long as the
// process (the resource file, the settings, the event log, the user table, the driver table,
// the project with its file operations, the OPC server module, the DDE server thread, the
// plug-in hosts, the main frame and its browser display), runs the start-up and shut-down
// sequences, decides the kind of run (interactive, service, registration, driver list) and
// carries the application's commands and the control of the running server.
//
// Threads: InitInstance, ExitInstance and the commands run on the main thread, which is the
// user-interface thread. LogEvent, SignalServiceStop and CreateServerInterface may be called
// from any thread; other threads reach the main thread through PostToUiThread or thread
// messages (the replace request of the project-control object).
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/ui/frame/app.h"
#include "platform/win/types.h"
#include "server/runtime/app/command_line.h"

class CDriverTable;
class CFrameWnd;
class CPlugInManager;
class CProject;

namespace nx::users {
class CUser;
}

namespace nx::app {

class AppExternalConfigHost;
class AppPlugInServer;
class AppServices;
struct AppParts;

class CServerApp final : public CWinApp {
 public:
  // Event types.
  static constexpr int kInformation = 0;
  static constexpr int kWarning = 1;
  static constexpr int kError = 2;
  // How long a client asking for an interface waits for the start-up to end.
  static constexpr DWORD kReadyWaitMs = 60000;
  // How long the stop at exit may take (within a service manager's time to stop).
  static constexpr DWORD kStopLimitMs = 20000;
  // The exit code of a process whose stop did not end in time.
  static constexpr int kExitStopTimedOut = 3;

  CServerApp();
  ~CServerApp() override;

  // The program's arguments (without the program's name), before InitInstance.
  void SetArguments(std::span<char* const> arguments) { m_commandLine.Parse(arguments); }

  BOOL InitInstance() override;
  int ExitInstance() override;

  // ---- used by the other parts ----
  // Adds an event (null source: the application name); from any thread.
  void LogEvent(int type, const WCHAR* text, const WCHAR* source = nullptr);
  // The event of the text `id` formatted with the one argument (null: none).
  void LogEventById(int type, UINT id, const WCHAR* argument = nullptr);
  // Shows the text `id` in a message box, or logs it when this run is not interactive.
  int MessageBoxById(UINT id, UINT style, const WCHAR* argument = nullptr);
  bool IsAutoTagCreatePending();
  // Connected clients of every client interface.
  DWORD GetClientCount();
  int GetEditionCode() const;
  CString LoadText(UINT id) const;
  // The text `id` formatted with the one argument (null: the text as it stands).
  CString FormatText(UINT id, const WCHAR* argument) const;

  // The notice to the main window that the last client of a kind has gone: the DDE server's
  // (kLastDdeClient), or the OPC server's while the window is hidden by a close
  // (kCloseWhenIdle: it closes now, or when the clients of other kinds are gone). Any thread.
  static constexpr WPARAM kCloseWhenIdle = 0;
  static constexpr WPARAM kLastDdeClient = 1;
  void PostClientsReleased(WPARAM kind);

  // ---- runtime control and project commands ----
  void StopRuntime(bool final);
  void RestartRuntime();
  void CloseProject();
  void SaveModifiedProject();
  bool OpenProject(const WCHAR* path);
  bool ReplaceProjectFromThread(const WCHAR* path);
  HRESULT CreateServerInterface(IUnknown* owner, REFIID iid, void** out);
  void OnFileNew();
  // Opens entry `index` of the recent-file list (0: the newest) after the save question; an
  // entry that does not open leaves the list. True, as a handled command.
  bool OnOpenRecentFile(int index);
  // "MRU Count" changed: the recent-file list keeps that many entries.
  void ApplyMruCount(DWORD count);
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  // The project properties dialog on the project.
  void OnProjectProperties();
  void OnRestartDde();
  void OnClearEventLog();
  // A shortcut that starts the program on the project.
  void OnCreateShortcut();
  // The log-in dialog; the user it accepts becomes the current user.
  void OnUserLogin();
  void OnUserLogout();
  // The user manager; the table is saved when it changed.
  void SaveUserTable();
  bool WasCloseCancelled() const { return m_closeCancelled; }
  // The OPC server module's close-when-idle mark (the main window hid itself while clients
  // were connected).
  void SetCloseWhenIdle(bool on);

  // ---- the service and the stop ----
  // Tells the main thread to end the program (SIGTERM, a service stop); any thread.
  void SignalServiceStop();
  bool IsServiceMode() const { return m_serviceMode; }
  bool IsStopping() const { return m_serviceStopping; }
  // Whether the start-up ended (the ready event).
  bool IsReady() const;
  bool WaitForReady(DWORD timeoutMs) const;
  // How long a client asking for an interface waits for the start-up (kReadyWaitMs).
  void SetReadyWait(DWORD milliseconds) { m_readyWaitMs = milliseconds; }
  // How long the stop at exit may take (kStopLimitMs).
  void SetStopLimit(DWORD milliseconds) { m_stopLimitMs = milliseconds; }
  // The configuration page's address; empty without a display.
  std::string GetPageAddress() const;

  // ---- what the parts below reach ----
  CProject& GetProject();
  CDriverTable& GetDriverTable();
  // The logged-in user; the template user while nobody is.
  users::CUser* GetCurrentUser() const;
  // Its name; empty before the user table is loaded.
  CString GetCurrentUserName() const;
  const std::u16string& GetProgramFolder() const { return m_programFolder; }
  const CServerCommandLineInfo& GetCommandLine() const { return m_commandLine; }
  const CLSID& GetAppClsid() const { return m_clsid; }
  bool IsInteractive() const { return m_commandLine.IsInteractive(); }

 private:
  friend class AppExternalConfigHost;
  friend class AppPlugInServer;
  friend class AppServices;

  // The project's path as events and the service settings name it (a project without a
  // file has the untitled text).
  CString ShownProjectPath() const;

  // Start-up steps.
  bool LoadIdentity();
  bool TakeInstanceLock();
  void DerivePaths();
  void RegisterSettings();
  bool LoadUsers();
  bool RunDriverInfo();
  void CreateOpcModule();
  void CreatePlugInHosts();
  void CreateClientInterfaces();
  void CreateMainFrame();
  void OpenStartupProject();
  void StartEmptyProject();
  void ApplyProcessSettings();
  // The first start (no ini file beside the program) writes every setting with its
  // default, so that the file can be edited by hand.
  void WriteDefaultSettings();
  void SetReady();
  // The modules that serve the project, in their order.
  void StartServingModules();
  void StopServingModules(bool final);
  void RestartServingModules();
  // Runs `work` in the runtime worker thread while the main thread pumps its messages and the
  // main frame is busy; false when it did not end within `limitMs` (it then goes on alone,
  // owning its copy of `work`).
  bool RunWhilePumping(std::function<void()> work, DWORD limitMs = INFINITE);
  // Asks before disconnecting clients; false when the answer is No.
  bool ConfirmDisconnect();
  // Answers the save question with No when nobody answers within "Exit Timeout".
  void StartPromptTimeout();
  // The question was answered: the time-out thread ends.
  void StopPromptTimeout();
  void SaveSettings();
  void DeleteModules();

  CServerCommandLineInfo m_commandLine;
  std::unique_ptr<AppParts> m_parts;
  std::unique_ptr<AppServices> m_services;
  std::unique_ptr<AppPlugInServer> m_plugInServer;
  std::unique_ptr<AppExternalConfigHost> m_externalConfig;
  CLSID m_clsid{};
  std::u16string m_programPath;
  std::u16string m_programFolder;
  std::u16string m_driversFolder;
  std::u16string m_pluginsFolder;
  std::u16string m_projectsFolder;
  std::u16string m_iniPath;
  CString m_appName;
  CString m_programBaseName;
  CString m_oracleProgId;
  bool m_oleInitialized = false;
  bool m_serviceMode = false;
  std::atomic<bool> m_serviceStopping{false};
  bool m_closeCancelled = false;
  bool m_anotherInstance = false;
  bool m_firstStart = false;  // the ini file did not exist at start
  DWORD m_mainThreadId = 0;
  // The main frame's window while it exists, for the notices of other threads.
  std::atomic<HWND> m_mainFrameWindow{nullptr};

  mutable nx::sync::OrderedMutex m_readyLock{nx::sync::LockLevel::kServerState};
  mutable std::condition_variable_any m_readyChanged;
  bool m_ready = false;
  std::atomic<DWORD> m_readyWaitMs{kReadyWaitMs};
  DWORD m_stopLimitMs = kStopLimitMs;

  nx::sync::OrderedMutex m_promptLock{nx::sync::LockLevel::kServerState};
  std::condition_variable_any m_promptAnswered;
  bool m_answered = true;
  std::thread m_promptTimeout;
};

// The one application object, while it exists.
CServerApp* GetServerApp();

}  // namespace nx::app
