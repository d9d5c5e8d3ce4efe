// What the main window asks of the application object: the start mode, the edition, the
// user's name and rights, the clients, the tag counts, the save question, the log-out, the
// service's stop, the help, the event log, the OPC capture, the plug-in hosts and the Help
// menu's dialogs.
#pragma once

#include <memory>

#include "server/ui/main_window/client_module.h"
#include "server/ui/main_window/main_frame_host.h"

namespace nx::app {

class AppServices;
class CServerApp;
struct AppParts;

class AppMainFrameHost final : public ui::main_window::MainFrameHost {
 public:
  AppMainFrameHost(CServerApp& app, AppServices& services, AppParts& parts);
  ~AppMainFrameHost() override;

  bool IsInteractiveStart() override;
  bool IsServiceMode() override;
  bool IsServiceStopRequested() override;
  int GetEditionCode() override;
  CString GetDisplayName() override;
  DWORD GetUserRights() override;
  int GetConnectedClientCount() override;
  bool IsAutoTagCreatePending() override;
  bool HideOnClientStart() override;
  bool HideOnMinimize() override;
  bool SaveModifiedProject() override;
  void OnUserLogout() override;
  void ShowServiceProgress() override;
  void SetHiddenByClose() override;
  void WinHelp(DWORD_PTR data, UINT command) override;
  eventlog::CEventLog* GetEventLog() override;
  CString GetCurrentUserName() override;
  int GetActiveTagCount() override;
  int GetClientTagCount() override;
  bool IsOpcCapturing() override;
  bool IsDataLoggerReady() override;
  bool HasOracleHost() override;
  void OpenOpcDiagnosticsWindow() override;
  void ConfigureDataLogger(HWND window) override;
  void ConfigureOracleConnector(HWND window) override;
  void ShowSettings() override;
  void ShowAbout(CWnd* parent) override;
  void ShowDriverHelp(CWnd* parent) override;
  void ShowTechSupport(CWnd* parent) override;
  ui::main_window::CClientModule* GetExchangeClient() override { return m_exchangeClient.get(); }
  ui::main_window::CClientModule* GetTestClient() override { return m_testClient.get(); }
  std::u16string GetProgId() override;

 private:
  // Logs a client's failed start as the event of the text.
  ui::main_window::CClientModule::FailureLog FailureLog(UINT textId);

  CServerApp& m_app;
  AppServices& m_services;
  AppParts& m_parts;
  std::unique_ptr<ui::main_window::CClientModule> m_exchangeClient;
  std::unique_ptr<ui::main_window::CClientModule> m_testClient;
};

}  // namespace nx::app
