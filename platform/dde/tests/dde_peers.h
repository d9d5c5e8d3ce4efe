// The two ends the tests talk through: a CF_TEXT server on a thread of its own, and a client
// on the test's thread. The server answers through a call site (tests/sim/call_site.h) that
// records its transactions and whose plan gives the cues: a connect, request, advise start or
// poke answered with the plan's result instead (0 refuses a connect or an item; CBR_BLOCK,
// -1, holds a request back), a request that hangs until released or is answered late, or
// not at all.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "dde_test_support.h"
#include "tests/sim/call_site.h"

namespace nx::dde::testing {

inline constexpr DWORD kServerCommands =
    APPCLASS_STANDARD | CBF_FAIL_SELFCONNECTIONS | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS;

// Registers the service "Server" (unless told not to) and accepts the topic "Topic" (in any
// letter case). Requests and advise requests are answered with the current value as CF_TEXT
// (the first `blockRequests` requests with CBR_BLOCK), pokes with `pokeAnswer`, advise starts
// with TRUE, wild connections with the one pair it offers.
class TextServer {
 public:
  explicit TextServer(DWORD commands = kServerCommands, bool registersName = true);
  ~TextServer();

  DWORD Id() const { return m_id; }
  const Recorder& Seen() const { return m_seen; }
  // Runs on the server's thread, after the messages posted to it before.
  void Run(const std::function<void()>& work) { m_thread.Run(work); }
  void PostAdvise(const char16_t* topic, const char16_t* item);
  void Uninitialize();

  void SetValue(std::string value);
  std::atomic<UINT> pokeAnswer{DDE_FACK};
  std::atomic<int> blockRequests{0};
  // The context the last XTYP_CONNECT pointed at.
  std::optional<CONVCONTEXT> LastContext();
  // Runs on the server's thread before a request or advise request is answered; set it before
  // the transactions it is meant for.
  std::function<void()> beforeAnswer;
  // "Connect", "Request", "AdviseRequest", "AdviseStart" and "Poke", each with the item.
  sim::CallSite calls;

 private:
  HDDEDATA Answer(const Transaction& transaction);

  Recorder m_seen;
  CallbackSlot m_slot;
  std::mutex m_valueMutex;
  std::string m_value = "42";
  std::optional<CONVCONTEXT> m_lastContext;
  DWORD m_id = 0;
  HSZ m_service = nullptr;
  HSZ m_topic = nullptr;
  PeerThread m_thread;
};

// An instance of the calling thread that records its callbacks and answers advise data with
// DDE_FACK. `during`, when set, runs inside each callback first.
class Client {
 public:
  explicit Client(DWORD commands = APPCMD_CLIENTONLY);
  ~Client();

  DWORD Id() const { return m_id; }
  const Recorder& Seen() const { return m_seen; }
  // A string handle of this instance, freed with it.
  HSZ Name(const char16_t* text) const { return DdeCreateStringHandleW(m_id, text, CP_WINUNICODE); }
  HCONV Connect(const char16_t* service, const char16_t* topic) const;
  // A synchronous transaction on `item` in CF_TEXT; the result and the status flags.
  HDDEDATA Transact(HCONV conversation, const char16_t* item, UINT type, DWORD timeoutMs = 5000,
                    const std::string& data = {}, DWORD* status = nullptr) const;
  // The text of a synchronous request (without its terminating null); nothing on failure.
  std::optional<std::string> Request(HCONV conversation, const char16_t* item, DWORD timeoutMs = 5000) const;
  // An asynchronous transaction on `item` in CF_TEXT; its number (0 when refused).
  DWORD TransactLater(HCONV conversation, const char16_t* item, UINT type) const;

  std::function<void(const Transaction&)> during;

 private:
  Recorder m_seen;
  CallbackSlot m_slot;
  DWORD m_id = 0;
};

}  // namespace nx::dde::testing
