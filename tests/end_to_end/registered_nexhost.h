// The application object in the test's process serving a copy of the default project, its
// OPC DA server registered a second time under a test ProgID whose program lies outside the
// program folder, so that the OPC DA client driver's refusal of its own server lets it
// through; and a pacer that moves a driver test host's tick on with real time.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "platform/paths/paths.h"
#include "tests/end_to_end/nexhost_fixture.h"

namespace nx::app::test {

inline constexpr char16_t kTestNexhostProgId[] = u"Nx.TestNexhost.1";
inline constexpr CLSID kTestNexhostClsid{0x6A1F0600, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x60}};

class RegisteredNexhost {
 public:
  // `prepare` runs in the program folder's registry before the server starts.
  explicit RegisteredNexhost(const std::function<void()>& prepare = nullptr);
  ~RegisteredNexhost() { Stop(); }
  RegisteredNexhost(const RegisteredNexhost&) = delete;
  RegisteredNexhost& operator=(const RegisteredNexhost&) = delete;

  bool Started() const { return m_server && m_server->started && m_cookie != 0; }
  CServerApp& App() { return m_server->app; }
  // Takes the test ProgID back and ends the server; the program folder stays.
  void Stop();

 private:
  ProgramFolder m_folder;
  paths::ScopedProgramFolder m_programFolder;
  std::optional<InProcessServer> m_server;
  DWORD m_cookie = 0;
};

}  // namespace nx::app::test
