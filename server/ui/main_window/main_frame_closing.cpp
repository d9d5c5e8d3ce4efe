// The closing rules of the main window. A server that clients use stays alive: a close asked
// for by the window's close button (rather than by the end command or the service) only
// hides the window while clients are connected, and the hosts' clients-released message
// finishes it once the last client has gone. Ending the program with clients connected
// needs the right to stop the server under them.
#include "platform/ui/beep.h"
#include "platform/ui/modal.h"
#include "server/project/project.h"
#include "server/ui/main_window/main_frame.h"
#include "server/ui/main_window/main_frame_host.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tray_icon.h"

namespace nx::ui::main_window {
namespace {

// The project flag that is set while the project's runtime runs.
constexpr DWORD kProjectRuntimeRunning = 1u << 3;

bool RuntimeRunning(CProject& project) {
  project.Lock();
  const bool running = (project.GetFlags() & kProjectRuntimeRunning) != 0;
  project.Unlock();
  return running;
}

}  // namespace

bool CAppMainFrame::ClientsConnected() { return m_host.GetConnectedClientCount() > 0; }

bool CAppMainFrame::HasRight(DWORD right) { return (m_host.GetUserRights() & right) != 0; }

void CAppMainFrame::OnClose() {
  if (m_busy || m_host.IsAutoTagCreatePending() || m_closing) {
    MessageBeep(0xFFFFFFFF);
    return;
  }
  m_closing = true;
  const bool requested = m_closeRequested;
  m_closeRequested = m_host.IsInteractiveStart();
  auto stop = [this] { m_closing = false; };

  if (!requested && ClientsConnected()) {
    FreezePlacement();
    ShowWindow(SW_HIDE);
    m_host.SetHiddenByClose();
    return stop();
  }
  bool stopService = false;
  if (m_host.IsServiceMode() && !m_host.IsServiceStopRequested()) {
    if (!requested) {
      ShowWindow(SW_HIDE);
      return stop();
    }
    stopService = true;
  }
  if (!m_printPreview) {
    if (ClientsConnected() && !HasRight(kRightStopWithClients)) {
      MessageBeep(0xFFFFFFFF);
      return stop();
    }
    if (!m_host.SaveModifiedProject() || RuntimeRunning(m_project)) return stop();
    if (!HasRight(kRightDefaultUser)) m_host.OnUserLogout();
    FreezePlacement();
    if (stopService) m_host.ShowServiceProgress();
  }
  stop();
  DestroyWindow();
}

bool CAppMainFrame::OnQueryEndSession() {
  if (m_host.IsServiceMode()) return true;
  return m_host.SaveModifiedProject() && !RuntimeRunning(m_project);
}

void CAppMainFrame::OnClientsReleased(WPARAM wParam) {
  if (m_printPreview) return;
  HWND modal = SafeOwner(nullptr);
  if (modal != nullptr && modal != m_hWnd) return;
  if (!ClientsConnected()) {
    if (wParam == 1 && !m_closeDeferred) return;
    OnClose();
  } else if (wParam == 0) {
    m_closeDeferred = true;
  }
}

void CAppMainFrame::OnMinimize() {
  if (m_host.GetEditionCode() != kEditionTrayOnly && !(m_host.HideOnMinimize() && m_trayIcon)) return;
  FreezePlacement();
  if (m_trayIcon) m_trayIcon->Add(false);
  ShowWindow(SW_HIDE);
}

}  // namespace nx::ui::main_window
