// One device's connection: a thread of its own that runs each request the channel hands it on
// a synchronous stream link (the ISO connection and the setup after each connect on the direct
// models, the gateway's framing on NetLink models) with the device's attempts and time-out, and
// hands every request's outcome back to the channel. A change of the partner (address, port,
// TSAPs, link type, rack, slot, MPI address, connect time-out, adapter) closes the link before
// the next request, a NetLink station released first; a direct model waits 250 ms before each
// connect. The link closes after the socket time-out without requests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/siemens/drv_s7_tcp/s7_job.h"
#include "drivers/siemens/drv_s7_tcp/s7_link.h"
#include "platform/sync/critical_section.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

class CChannel;

namespace nx::s7tcp {

struct ConnectionSettings {
  int model = -1;
  kit::LinkPeer peer;
  std::uint8_t mpiAddress = 0;
  DWORD connectTimeoutMs = 3000;
  DWORD interRequestDelayMs = 0;
  std::uint16_t localTsap = 0;
  std::uint16_t remoteTsap = 0;
  std::uint32_t linkType = 0;
  std::uint8_t rack = 0;
  std::uint8_t slot = 0;
};

struct ConnectionRequest {
  std::vector<JobEntry> entries;
  bool write = false;
  DWORD timeoutMs = 1000;
  kit::RequestAttempts attempts;
};

// Where a request failed: the connection, the association or the job itself.
enum class FailedStep : std::uint8_t { Connect = 0, Association = 2, Job = 3 };

struct ConnectionResult {
  std::vector<EntryOutcome> outcomes;
  FailedStep step = FailedStep::Job;
};

class CS7Connection {
 public:
  // `sink` hears each request's result on the connection's thread.
  using ResultSink = std::function<void(ConnectionResult)>;

  // `channel` (null: none) hears the diagnostics copies of the frames; a failed bind to its
  // adapter is logged once until a bind succeeds.
  CS7Connection(CChannel* channel, const ConnectionSettings& settings, DWORD socketTimeoutMs, ResultSink sink);
  // Stops the thread: a request under way ends without a result.
  ~CS7Connection();
  CS7Connection(const CS7Connection&) = delete;
  CS7Connection& operator=(const CS7Connection&) = delete;

  // The settings for the next request.
  void UpdateSettings(const ConnectionSettings& settings);
  // Hands the request to the thread; false while one is under way or no thread runs.
  bool StartTransaction(ConnectionRequest request);

 private:
  struct Link;
  void Run();
  ConnectionResult Serve(const ConnectionRequest& request);
  std::vector<EntryOutcome> RunDirect(const ConnectionRequest& request, FailedStep& step);
  std::vector<EntryOutcome> RunNetLink(const ConnectionRequest& request);
  EntryOutcome RunNetLinkEntry(const ConnectionRequest& request, const JobEntry& entry, bool write);
  // Before a request: the link the settings ask for, the old one released and closed.
  void TakeSettings();

  kit::ChannelLinkOwner m_watcher;  // the synchronous link hands its outcomes back
  const DWORD m_socketTimeoutMs;
  const ResultSink m_sink;
  CCriticalSection m_lock;
  ConnectionSettings m_pending;                // guarded by m_lock
  bool m_changed = false;                      // guarded by m_lock
  std::optional<ConnectionRequest> m_request;  // guarded by m_lock
  bool m_stopping = false;                     // guarded by m_lock
  std::unique_ptr<Link> m_link;                // the thread's; replaced under m_lock
  ConnectionSettings m_settings;               // the thread's
  HANDLE m_stop;
  HANDLE m_work;
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::s7tcp
