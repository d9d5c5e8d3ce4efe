// The two ends the tests talk through: a CF_TEXT server on a thread of its own, and a client
// on the test's thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "dde_test_support.h"

namespace nx::dde::testing {

inline constexpr DWORD kServerCommands =
    APPCLASS_STANDARD | CBF_FAIL_SELFCONNECTIONS | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS;

// Registers the service "Server" and accepts the topic "Topic" (in any letter case). Requests
// and advise requests are answered with the current value as CF_TEXT, pokes with `pokeAnswer`,
// advise starts with TRUE, wild connections with the one pair it offers.
class TextServer {
 public:
  explicit TextServer(DWORD commands = kServerCommands);
  ~TextServer();

  DWORD Id() const { return id_; }
  const Recorder& Seen() const { return seen_; }
  // Runs on the server's thread, after the messages posted to it before.
  void Run(const std::function<void()>& work) { thread_.Run(work); }
  void PostAdvise(const char16_t* topic, const char16_t* item);
  void Uninitialize();

  void SetValue(std::string value);
  std::atomic<UINT> pokeAnswer{DDE_FACK};
  // Runs on the server's thread before a request or advise request is answered; set it before
  // the transactions it is meant for.
  std::function<void()> beforeAnswer;

 private:
  HDDEDATA Answer(const Transaction& transaction);

  Recorder seen_;
  CallbackSlot slot_;
  std::mutex valueMutex_;
  std::string value_ = "42";
  DWORD id_ = 0;
  HSZ service_ = nullptr;
  HSZ topic_ = nullptr;
  PeerThread thread_;
};

// An instance of the calling thread that records its callbacks and answers advise data with
// DDE_FACK.
class Client {
 public:
  explicit Client(DWORD commands = APPCMD_CLIENTONLY);
  ~Client();

  DWORD Id() const { return id_; }
  const Recorder& Seen() const { return seen_; }
  // A string handle of this instance, freed with it.
  HSZ Name(const char16_t* text) const { return DdeCreateStringHandleW(id_, text, CP_WINUNICODE); }
  HCONV Connect(const char16_t* service, const char16_t* topic) const;
  // A synchronous transaction on `item` in CF_TEXT; the result and the status flags.
  HDDEDATA Transact(HCONV conversation, const char16_t* item, UINT type, DWORD timeoutMs = 5000,
                    const std::string& data = {}, DWORD* status = nullptr) const;
  // The text of a synchronous request (without its terminating null); nothing on failure.
  std::optional<std::string> Request(HCONV conversation, const char16_t* item, DWORD timeoutMs = 5000) const;

 private:
  Recorder seen_;
  CallbackSlot slot_;
  DWORD id_ = 0;
};

}  // namespace nx::dde::testing
