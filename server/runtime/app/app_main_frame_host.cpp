/*
 * Answers the main window's questions and carries out its commands by passing them to the
 * application object, its services and its parts. The parts are looked up at the time of the call,
 * so a missing OPC capture or plug-in host makes a query answer false and a command do nothing.
 * The two client modules are owned here instead: the constructor makes them, each with a callback
 * that turns a failed start into a logged event.
 */
#include "server/runtime/app/app_main_frame_host.h"

#include "server/model/dialogs/driver_help_dialog.h"
#include "server/runtime/app/app_parts.h"
#include "server/runtime/app/app_services.h"
#include "server/runtime/app/app_texts.h"
#include "server/runtime/app/server_app.h"
#include "server/runtime/dialogs/about_dialog.h"
#include "server/ui/dialogs/tech_support_dialog.h"
#include "server/ui/dialogs/version_dialog.h"

namespace nx::app {
namespace {

// The events of a data exchange client and an OPC test client that could not start: its
// module and the error code.
constexpr UINT kTextExchangeClientFailed = 1888;
constexpr UINT kTextTestClientFailed = 1868;
constexpr UINT kTextProgId = 20014;

}  // namespace

// FailureLog is called while this object is still being built. That works because it just stores
// the pointer and the text's number; the text is loaded when a start fails.
AppMainFrameHost::AppMainFrameHost(CServerApp& app, AppServices& services, AppParts& parts)
    : m_app(app),
      m_services(services),
      m_parts(parts),
      m_exchangeClient(std::make_unique<ui::main_window::CClientModule>(
          app.GetProgramFolder(), ui::main_window::kExchangeClientNames, FailureLog(kTextExchangeClientFailed))),
      m_testClient(std::make_unique<ui::main_window::CClientModule>(
          app.GetProgramFolder(), ui::main_window::kTestClientNames, FailureLog(kTextTestClientFailed))) {}

// The loaded text serves as the format string, so it must take the command line as a string first
// and the error code as an unsigned number second. The callback keeps this and must not run after
// the host is gone.
ui::main_window::CClientModule::FailureLog AppMainFrameHost::FailureLog(UINT textId) {
  return [this, textId](const CString& commandLine, DWORD error) {
    CString text;
    text.Format(static_cast<const WCHAR*>(m_app.LoadText(textId)), static_cast<const WCHAR*>(commandLine),
                static_cast<unsigned>(error));
    m_app.LogEvent(CServerApp::kError, text);
  };
}

// Copies the characters while the temporary text still lives; a returned view would be left
// dangling.
std::u16string AppMainFrameHost::GetProgId() {
  return std::u16string(std::u16string_view(m_app.LoadText(kTextProgId)));
}

AppMainFrameHost::~AppMainFrameHost() = default;

bool AppMainFrameHost::IsInteractiveStart() { return m_app.IsInteractive(); }

bool AppMainFrameHost::IsServiceMode() { return m_app.IsServiceMode(); }

bool AppMainFrameHost::IsServiceStopRequested() { return m_app.IsStopping(); }

int AppMainFrameHost::GetEditionCode() { return m_app.GetEditionCode(); }

CString AppMainFrameHost::GetDisplayName() { return m_app.LoadText(kTextApplicationName); }

// Zero when there is no current user.
DWORD AppMainFrameHost::GetUserRights() { return m_services.GetCurrentUserRights(); }

int AppMainFrameHost::GetConnectedClientCount() { return static_cast<int>(m_app.GetClientCount()); }

bool AppMainFrameHost::IsAutoTagCreatePending() { return m_app.IsAutoTagCreatePending(); }

bool AppMainFrameHost::HideOnClientStart() { return m_parts.view.hideOnClientStart; }

bool AppMainFrameHost::HideOnMinimize() { return m_parts.view.hideOnMinimize; }

// The answer is the cancel flag, read after the save question: true means that the close was not
// cancelled, not that the project was written.
bool AppMainFrameHost::SaveModifiedProject() {
  m_app.SaveModifiedProject();
  return !m_app.WasCloseCancelled();
}

void AppMainFrameHost::OnUserLogout() { m_app.OnUserLogout(); }

// The service here is the program run with "-service": its stop is the program's own.
void AppMainFrameHost::ShowServiceProgress() { m_app.SignalServiceStop(); }

void AppMainFrameHost::SetHiddenByClose() { m_app.SetCloseWhenIdle(true); }

// Passes on the low 32 bits of data, so in a 64-bit build it can carry a number but not a pointer.
void AppMainFrameHost::WinHelp(DWORD_PTR data, UINT command) { m_services.WinHelp(static_cast<DWORD>(data), command); }

eventlog::CEventLog* AppMainFrameHost::GetEventLog() { return m_parts.eventLog.get(); }

CString AppMainFrameHost::GetCurrentUserName() { return m_app.GetCurrentUserName(); }

int AppMainFrameHost::GetActiveTagCount() { return static_cast<int>(m_parts.project.GetActiveTagCount()); }

int AppMainFrameHost::GetClientTagCount() { return static_cast<int>(m_parts.project.GetReferencedTagCount()); }

bool AppMainFrameHost::IsOpcCapturing() { return m_parts.opcCapture && m_parts.opcCapture->IsCapturing(); }

// The data logger's runtime side runs while its host is connected to it.
bool AppMainFrameHost::IsDataLoggerReady() { return m_parts.tablogger && m_parts.tablogger->IsConnected(); }

bool AppMainFrameHost::HasOracleHost() { return m_parts.oracle != nullptr; }

// Does nothing without a capture. The window is made over the capture at the first call, and later
// calls open the same object again.
void AppMainFrameHost::OpenOpcDiagnosticsWindow() {
  if (!m_parts.opcCapture) return;
  if (!m_parts.opcWindow) m_parts.opcWindow = std::make_unique<opcdiagui::COpcDiagnosticsWindow>(*m_parts.opcCapture);
  m_parts.opcWindow->Open(static_cast<const WCHAR*>(GetDisplayName()), m_parts.mainFrame.get());
}

void AppMainFrameHost::ConfigureDataLogger(HWND window) {
  if (m_parts.tablogger) m_parts.tablogger->Configure(window);
}

void AppMainFrameHost::ConfigureOracleConnector(HWND window) {
  if (m_parts.oracle) m_parts.oracle->Configure(window);
}

void AppMainFrameHost::ShowSettings() { m_parts.categories.ShowSettings(nullptr); }

// The version dialog runs nested inside the About dialog, over the window the callback is given.
// The callback can hold this because the method does not return until the About dialog has closed.
void AppMainFrameHost::ShowAbout(CWnd* parent) {
  dialogs::CAboutDlg about(
      nullptr,
      [this](CWnd* over) {
        configui::CVersionDlg versions(&m_parts.drivers, &m_parts.plugIns, over);
        versions.DoModal();
      },
      parent);
  about.DoModal();
}

void AppMainFrameHost::ShowDriverHelp(CWnd* parent) {
  CDriverHelpDlg help(parent);
  help.DoModal();
}

void AppMainFrameHost::ShowTechSupport(CWnd* parent) {
  configui::CTechSupportDlg support(parent);
  support.DoModal();
}

}  // namespace nx::app
