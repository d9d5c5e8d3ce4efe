/*
 * Runs the client from start-up to shut-down around one slot per process, g_current. InitInstance
 * takes the slot, then the text module, COM and the window; ExitInstance gives them back, also
 * after a start that stopped halfway, because fields record which steps were done. Closing the
 * window releases the session through OnMainWindowGone.
 */
#include "tools/opctarvel/app/tarvel_app.h"

#include <atomic>

#include "common/contract/tarvelres_ids.h"
#include "platform/com/apartment.h"
#include "platform/resources/library.h"
#include "platform/sync/message_queue.h"
#include "tools/opctarvel/app/client_texts.h"

namespace nx::opctarvel {
namespace {

std::atomic<CTarvelApp*> g_current{nullptr};

constexpr std::u16string_view kAutoBuild = u"autobuild=";

}  // namespace

std::u16string AutoBuildProgId(std::span<const std::u16string> arguments) {
  for (const std::u16string& argument : arguments) {
    // The size test comes first so that argument[0] exists. A bare "-autobuild=" has 11 characters
    // against 10 in kAutoBuild, so it passes and yields an empty ProgID.
    if (argument.size() <= kAutoBuild.size() || (argument[0] != u'-' && argument[0] != u'/')) continue;
    if (std::u16string_view(argument).substr(1, kAutoBuild.size()) != kAutoBuild) continue;
    std::u16string progId = argument.substr(1 + kAutoBuild.size());
    // At least two characters, so that a lone quotation mark is not taken for a pair.
    if (progId.size() >= 2 && progId.front() == u'"' && progId.back() == u'"')
      progId = progId.substr(1, progId.size() - 2);
    return progId;
  }
  return {};
}

CTarvelApp* CTarvelApp::Current() { return g_current.load(); }

bool CTarvelApp::InitInstance(std::span<const std::u16string> arguments, bool ownsProcess) {
  m_ownsProcess = ownsProcess;
  m_exited = false;
  CTarvelApp* none = nullptr;
  if (!g_current.compare_exchange_strong(none, this)) return false;  // one client a process
  m_current = true;
  m_textModule = LoadLibrary(nx::tarvelres::kModuleName);
  if (m_textModule == nullptr) return false;
  UseTextModule(m_textModule);
  // S_FALSE, for a thread that is already in COM, counts as success and needs its CoUninitialize
  // too.
  m_comEntered = SUCCEEDED(CoInitialize(nullptr));
  m_mainWnd = std::make_unique<CTarvelMainWnd>(m_session, [this] { OnMainWindowGone(); });
  if (m_mainWnd->m_hWnd == nullptr) {
    m_mainWnd.reset();
    return false;
  }
  const std::u16string progId = AutoBuildProgId(arguments);
  if (!progId.empty()) {
    if (ServerConnection* connection = m_mainWnd->Connect(progId)) m_mainWnd->AutoBuild(*connection);
  }
  return true;
}

void CTarvelApp::ExitInstance() {
  if (m_exited) return;
  m_exited = true;
  if (m_mainWnd && m_mainWnd->m_hWnd != nullptr) m_mainWnd->DestroyWindow();
  m_mainWnd.reset();
  // The server's interfaces have to be released while this thread is still in COM.
  m_session.ReleaseAll();
  if (m_comEntered) CoUninitialize();
  m_comEntered = false;
  UseTextModule(nullptr);
  if (m_textModule != nullptr) FreeLibrary(m_textModule);
  m_textModule = nullptr;
  // Only the client that took the slot empties it; one that InitInstance refused must leave the
  // running one in place.
  if (m_current) g_current = nullptr;
  m_current = false;
}

void CTarvelApp::BringForward() {
  if (!m_mainWnd || m_mainWnd->m_hWnd == nullptr) return;
  // The page has no foreground: showing the window brings it into the page.
  m_mainWnd->ShowWindow(m_mainWnd->IsIconic() ? SW_RESTORE : SW_SHOW);
}

void CTarvelApp::OnMainWindowGone() {
  // Closing the client lets the server go at once: every group and item.
  m_session.ReleaseAll();
  if (m_ownsProcess) PostQuitMessage(0);
  if (m_onMainWindowGone) m_onMainWindowGone();
}

}  // namespace nx::opctarvel
