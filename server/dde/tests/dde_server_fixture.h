// A DDE server on a thread of its own with a fake project, and a DDE client of the test's
// thread in another instance. The server's advise sweeps run only when the test asks, one
// per tick.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_dde_project.h"
#include "platform/dde/tests/dde_peers.h"
#include "server/dde/dde_server.h"
#include "server/dde/dde_server_thread.h"
#include "server/dde/dde_settings.h"
#include "server/model/driver_host/runtime_services.h"

namespace nx::dde::testing {

inline constexpr const char16_t* kDefaultService = u"nexdde";

// The server's event log, as far as the tests read it.
class RecordingLog final : public nx::model::host::EventLog {
 public:
  void AddEvent(int eventType, const WCHAR* text, const WCHAR* source) override;
  std::vector<CString> Texts() const;

 private:
  mutable std::mutex m_lock;
  std::vector<CString> m_texts;
};

class DdeServerTest : public ::testing::Test {
 protected:
  DdeServerTest();
  ~DdeServerTest() override;

  // Starts the server with the settings as the test left them and the project's aliases.
  void StartServer();
  void StopServer();
  // One advise sweep on the server's thread.
  void Tick();
  // The client's conversation with the default service name on the topic.
  HCONV Connect(const char16_t* topic = u"_ddedata");
  // A synchronous transaction in any format; its data (null on failure) and status.
  HDDEDATA Transact(HCONV conversation, const char16_t* item, UINT format, UINT type, const std::string& data = {},
                    DWORD* status = nullptr, DWORD timeoutMs = 5000);
  std::optional<std::string> RequestText(HCONV conversation, const char16_t* item);
  CDdeSettings& Settings() { return *project.settings; }

  RecordingLog log;
  nx::model::host::ScopedRuntimeServices services{nx::model::host::RuntimeServices{nullptr, &log, nullptr}};
  FakeDdeProject project;
  // The host of the server under test; its own server stays stopped.
  std::unique_ptr<CDdeServerThread> host;
  PeerThread serverThread;
  std::unique_ptr<CDdeServer> server;
  Client client;
};

}  // namespace nx::dde::testing
