/*
 * Hands external configuration requests to the parts the application owns, and itself keeps just
 * the Windows CE probe and the stack of replaced main windows.
 */
#include "server/runtime/app/app_external_config_host.h"

#include "server/runtime/app/app_parts.h"
#include "server/runtime/app/server_app.h"

namespace nx::app {

project::editing::CProjectEditor& AppExternalConfigHost::GetEditor() { return *m_app.m_parts->editor; }

CDriverTable& AppExternalConfigHost::GetDriverTable() { return m_app.m_parts->drivers; }

std::u16string AppExternalConfigHost::GetSchemaFolder() { return m_app.m_parts->files->GetSchemaFolder(); }

bool AppExternalConfigHost::SaveProjectCopy(const WCHAR* path, bool asCurrent, bool channelsOnly) {
  return m_app.m_parts->files->SaveProjectCopy(path, asCurrent, channelsOnly);
}

void AppExternalConfigHost::ShowSettings(CWnd* parent) { m_app.m_parts->categories.ShowSettings(parent); }

BOOL AppExternalConfigHost::IsWindowsCeSupported(const WCHAR* driverName) {
  // Held through both the loading and the question, so that callers asking at the same time load
  // the library once.
  std::lock_guard lock(m_ceLock);
  if (!m_ceDeployment) m_ceDeployment.emplace();
  return m_ceDeployment->IsWindowsCeSupported(driverName);
}

// Calls nest, and each needs its EndClientDialogs. With main window M and clients A then B, the
// stack holds M, A; the first end brings back A, the second M, and just that last one calls
// MinimizeAndDisable(false).
void AppExternalConfigHost::BeginClientDialogs(CWnd* clientWindow) {
  m_mainWindows.push_back(m_app.m_pMainWnd);
  m_app.m_pMainWnd = clientWindow;
  if (m_app.m_parts->mainFrame) m_app.m_parts->mainFrame->MinimizeAndDisable(true);
}

void AppExternalConfigHost::EndClientDialogs() {
  if (m_mainWindows.empty()) return;
  m_app.m_pMainWnd = m_mainWindows.back();
  m_mainWindows.pop_back();
  if (m_mainWindows.empty() && m_app.m_parts->mainFrame) m_app.m_parts->mainFrame->MinimizeAndDisable(false);
}

}  // namespace nx::app
