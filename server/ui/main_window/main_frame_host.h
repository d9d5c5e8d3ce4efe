// What the main window needs of the application that makes it: how the program was
// started, the edition, the current user, the clients of every server host, the project's
// save and the service. The application object implements it; tests supply their own.
// Every call comes from the user-interface thread.
#pragma once

#include <string>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CWnd;

namespace nx::eventlog {
class CEventLog;
}

namespace nx::ui::main_window {

class CClientModule;

class MainFrameHost {
 public:
  virtual ~MainFrameHost() = default;

  // Started without "-opcrun" and without "-service".
  virtual bool IsInteractiveStart() = 0;
  virtual bool IsServiceMode() = 0;
  // The service control manager asked the service to stop.
  virtual bool IsServiceStopRequested() = 0;
  virtual int GetEditionCode() = 0;
  // The application's display name, the first part of the window title.
  virtual CString GetDisplayName() = 0;
  // The rights word of the current user record.
  virtual DWORD GetUserRights() = 0;
  // OPC DA clients, DDE conversations, 1 for a FastDDE/SuiteLink host with clients, the NIO
  // and OPC UA hosts' clients; a missing host counts 0.
  virtual int GetConnectedClientCount() = 0;
  virtual bool IsAutoTagCreatePending() = 0;
  // The "View" settings "Hide main window on client start" and "Hide main window on minimize".
  virtual bool HideOnClientStart() = 0;
  virtual bool HideOnMinimize() = 0;
  // Offers to save a modified project and closes it; false when the user cancelled.
  virtual bool SaveModifiedProject() = 0;
  virtual void OnUserLogout() = 0;
  // Stops the service behind its progress dialog.
  virtual void ShowServiceProgress() = 0;
  // Tells the OPC server module that the window was hidden by a close.
  virtual void SetHiddenByClose() = 0;
  virtual void WinHelp(DWORD_PTR data, UINT command) = 0;
  // The event log the bottom pane lists; null: an empty pane.
  virtual nx::eventlog::CEventLog* GetEventLog() = 0;

  // What the status bar, the notification-area icon and the command table show of the
  // runtime. A host that does not answer them reports no user name, no tags, no capture
  // and no plug-in hosts.
  virtual CString GetCurrentUserName() { return {}; }
  // The tags scanned now, and the tags that clients refer to.
  virtual int GetActiveTagCount() { return 0; }
  virtual int GetClientTagCount() { return 0; }
  // The OPC diagnostics capture is on.
  virtual bool IsOpcCapturing() { return false; }
  // The data logger's host exists and its runtime side is started; the Oracle connector's
  // host exists.
  virtual bool IsDataLoggerReady() { return false; }
  virtual bool HasOracleHost() { return false; }

  // The commands that open what the application owns: the OPC diagnostics window (brought
  // forward when open), and the data logger's and the Oracle connector's configuration over
  // `window`. A host without them does nothing.
  virtual void OpenOpcDiagnosticsWindow() {}
  virtual void ConfigureDataLogger(HWND) {}
  virtual void ConfigureOracleConnector(HWND) {}
  // The settings sheet of the application's setting categories.
  virtual void ShowSettings() {}
  // The Help menu's dialogs the application owns, modal over `parent`: About (with the
  // versions of the modules), the drivers' help and the technical support.
  virtual void ShowAbout(CWnd*) {}
  virtual void ShowDriverHelp(CWnd*) {}
  virtual void ShowTechSupport(CWnd*) {}
  // The data exchange client and the OPC test client the main window opens in this process;
  // null: none.
  virtual CClientModule* GetExchangeClient() { return nullptr; }
  virtual CClientModule* GetTestClient() { return nullptr; }
  // The server's OPC ProgID (text 20014 of the resource file), which the test client builds
  // its groups of.
  virtual std::u16string GetProgId() { return {}; }
};

}  // namespace nx::ui::main_window
