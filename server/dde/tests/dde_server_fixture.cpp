/*
 * Carries the calls of a test over to the thread that owns the DDE server and plays the client on
 * the test's own thread. DDEML ties an instance to the thread that initialized it, so the server
 * is created, started, swept, stopped and destroyed through serverThread.
 */
#include "dde_server_fixture.h"

#include "platform/resources/string_table.h"

namespace nx::dde::testing {
namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {CDdeServerThread::kDefaultServiceNameId, kDefaultService},
    {CDdeServer::kEventNoNetDdeShares, u"No NetDDE shares."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

void RecordingLog::AddEvent(int /*eventType*/, const WCHAR* text, const WCHAR* /*source*/) {
  std::lock_guard lock(m_lock);
  m_texts.emplace_back(text);
}

std::vector<CString> RecordingLog::Texts() const {
  std::lock_guard lock(m_lock);
  return m_texts;
}

DdeServerTest::DdeServerTest() {
  host = std::make_unique<CDdeServerThread>(project);
  host->Stop(false);  // returns once the host's own server exists (and has registered its settings)
  serverThread.Run([this] { server = std::make_unique<CDdeServer>(*host, kDefaultService); });
  // Comes after the Stop above, because registering the settings loads them and would overwrite a
  // value set earlier.
  Settings().requestTimeoutMs = CDdeSettings::kMinRequestTimeoutMs;
}

DdeServerTest::~DdeServerTest() {
  // The server was built on *host, so it goes first, on its own thread, while the members are
  // still alive.
  serverThread.Run([this] { server.reset(); });
}

void DdeServerTest::StartServer() {
  serverThread.Run([this] { server->Start(project.AliasNames()); });
}

void DdeServerTest::StopServer() {
  serverThread.Run([this] { server->Stop(); });
}

void DdeServerTest::Tick() {
  serverThread.Run([this] { server->AdviseSweep(); });
}

HCONV DdeServerTest::Connect(const char16_t* topic) { return client.Connect(kDefaultService, topic); }

HDDEDATA DdeServerTest::Transact(HCONV conversation, const char16_t* item, UINT format, UINT type,
                                 const std::string& data, DWORD* status, DWORD timeoutMs) {
  DWORD result = 0;
  // The bytes go out as they are, so a text must bring its terminating null, as in
  // std::string("17", 3). Requests and advise loops pass no data.
  const BYTE* bytes = data.empty() ? nullptr : reinterpret_cast<const BYTE*>(data.data());
  HDDEDATA answer = DdeClientTransaction(bytes, static_cast<DWORD>(data.size()), conversation, client.Name(item),
                                         format, type, timeoutMs, &result);
  if (status != nullptr) *status = result;
  return answer;
}

std::optional<std::string> DdeServerTest::RequestText(HCONV conversation, const char16_t* item) {
  return client.Request(conversation, item);
}

}  // namespace nx::dde::testing
