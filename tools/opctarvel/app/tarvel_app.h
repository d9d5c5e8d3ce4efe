// CTarvelApp: the OPC test client's application object. It is never the process's own: the
// program "opctarvel" and the server both open it through the module's entry
// (common/contract/opctarvel_entry.h) on their user-interface thread. It loads the resource
// module, enters COM, owns the client's server connections and makes the main window; with
// "-autobuild=<ProgID>" it connects to that server and builds its groups. When the window
// goes, every group and item is released.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "tools/opctarvel/app/main_wnd.h"
#include "tools/opctarvel/core/client_session.h"

namespace nx::opctarvel {

// The ProgID of the parameter "-autobuild=" (or "/autobuild="), its quotation marks taken
// off; empty without one.
std::u16string AutoBuildProgId(std::span<const std::u16string> arguments);

class CTarvelApp {
 public:
  CTarvelApp() = default;
  ~CTarvelApp() { ExitInstance(); }
  CTarvelApp(const CTarvelApp&) = delete;
  CTarvelApp& operator=(const CTarvelApp&) = delete;

  // The client that runs in this process, or null.
  static CTarvelApp* Current();

  // The start-up; false ends the client quietly (another client runs in the process, the
  // resource module is missing, or the window cannot be made). `ownsProcess`: closing the
  // main window ends the thread's message loop.
  bool InitInstance(std::span<const std::u16string> arguments, bool ownsProcess);
  // The shut-down; once, after the main window has gone (or InitInstance failed).
  void ExitInstance();

  CTarvelMainWnd* GetMainWnd() const { return m_mainWnd.get(); }
  ClientSession& Session() { return m_session; }
  void BringForward();
  // What else happens when the main window has gone (the module's entry ends the client).
  void SetOnMainWindowGone(std::function<void()> gone) { m_onMainWindowGone = std::move(gone); }

 private:
  void OnMainWindowGone();

  HMODULE m_textModule = nullptr;
  bool m_ownsProcess = false;
  bool m_comEntered = false;
  bool m_exited = false;
  bool m_current = false;
  std::function<void()> m_onMainWindowGone;
  ClientSession m_session;
  std::unique_ptr<CTarvelMainWnd> m_mainWnd;
};

}  // namespace nx::opctarvel
