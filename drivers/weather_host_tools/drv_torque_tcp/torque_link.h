// A torque-tool device's link to its controller: one TCP connection and a thread of its own
// that sends the request cycle's jobs one at a time (each connection starting with a
// communication start, MID 0001), retries them, keeps a quiet connection alive with keep-alive
// messages, and takes the controller's push messages at any moment: stored in the device's
// message store, acknowledged, and after a last tightening result the tool disabled where the
// settings say so. Messages are cut from the stream by their length fields, so several in one
// segment and one across several are taken alike.
//
// Threads: Submit, UpdateTarget, the subscription and poll state and Stop come from the request
// cycle's threads; everything on the socket runs on the link's thread, which tells its owner
// what it did (TorqueLinkOwner) holding none of the link's locks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "drivers/kit/channel/link_target.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/kit/transport/sync_link.h"
#include "drivers/weather_host_tools/drv_torque_tcp/device_settings.h"
#include "drivers/weather_host_tools/drv_torque_tcp/message_store.h"
#include "drivers/weather_host_tools/drv_torque_tcp/requests.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

namespace nx::torque {

// Request error codes besides the controller's own (MID 0004).
inline constexpr std::uint16_t kErrorNone = 0;
inline constexpr std::uint16_t kErrorBadReply = 100;
inline constexpr std::uint16_t kErrorNoReply = 101;
inline constexpr std::uint16_t kErrorNoConnection = 102;
inline constexpr std::uint16_t kErrorInvalidWrite = 103;

// One request of the request cycle.
struct LinkJob {
  std::uint64_t id = 0;  // the cycle's
  RequestKind kind = RequestKind::Read;
  OutgoingRequest request;
  DWORD timeoutMs = 1000;
  kit::RequestAttempts attempts{1};  // the device's
};

struct JobOutcome {
  bool success = false;
  std::uint16_t error = kErrorNone;
};

// What the link asks of and tells its device's side, on the link's thread.
class TorqueLinkOwner {
 public:
  // The device's settings as they are now.
  virtual TorqueSettings Settings() = 0;
  // Whether the device is in use (referenced): a device not in use holds no connection.
  virtual bool InUse() = 0;
  virtual void OnJobDone(const LinkJob& job, const JobOutcome& outcome) = 0;
  // A keep-alive cycle found the device answering (false) or not (true).
  virtual void OnDeviceError(bool inError) = 0;
  virtual void OnTxFrame(std::span<const std::uint8_t> /*frame*/) {}
  virtual void OnRxFrame(std::span<const std::uint8_t> /*frame*/) {}
  virtual void OnBindFailed() {}

 protected:
  ~TorqueLinkOwner() = default;
};

// The subscription groups and the polled groups with a timer of their own.
inline constexpr std::size_t kSubscriptionGroups = 7;

class CTorqueLink final : private kit::LinkOwner, private kit::LinkSession, private kit::Matcher {
 public:
  CTorqueLink(TorqueLinkOwner& owner, const kit::LinkTarget& target);
  // Stops the thread and closes the connection (MID 0003 sent when one is open).
  ~CTorqueLink();
  CTorqueLink(const CTorqueLink&) = delete;
  CTorqueLink& operator=(const CTorqueLink&) = delete;

  // Whether the link's thread runs.
  bool Started() const { return m_started; }
  // Queues a job; the link's thread sends it when the jobs before it are done.
  void Submit(LinkJob job);
  // A changed target (the address, port, adapter or connect time-out) closes the connection
  // before the next message.
  void UpdateTarget(const kit::LinkTarget& target);

  // Whether a subscription of `group` for `prefix` (-1 counts as 0) is still to be made:
  // false for groups without subscriptions.
  bool NeedsSubscribe(int prefix, TagGroup group) const;
  void MarkSubscribed(int prefix, TagGroup group);
  // Whether a polled group's tag with `scanRateMs` is due for a request; a due group's timer
  // restarts. The time is always due; groups without a timer never are.
  bool IsPollDue(DWORD scanRateMs, TagGroup group);

  MessageStore& Store() { return m_store; }
  // Whether the present connection has had its communication start answered.
  bool CommunicationStarted() const { return m_communicationStarted.load(); }
  bool Connected() { return m_sync.TheLink().IsConnected(); }

 private:
  void Run();
  void SendAcknowledgements();
  void DisableToolIfAsked();
  // Sends `frame` and waits `timeoutMs` for its answer; a send records the send tick.
  kit::SyncOutcome Exchange(std::span<const std::uint8_t> frame, DWORD timeoutMs);
  void RunJob(LinkJob job);
  // One request with its attempts: the outcome of the last.
  JobOutcome Attempt(const OutgoingRequest& request, bool subscribe, DWORD timeoutMs, kit::RequestAttempts attempts);
  bool KeepAliveDue(const TorqueSettings& settings);
  void KeepAliveCycle(const TorqueSettings& settings);
  // Ms to wait before the next keep-alive is due.
  DWORD UntilKeepAlive(const TorqueSettings& settings) const;
  void ApplyTarget();
  // A push message: stored, its acknowledgement queued, the tool's disabling asked for.
  void TakePush(std::span<const std::uint8_t> message);
  bool Woken();

  // kit::LinkOwner: the sync link's watcher.
  void OnReply(std::span<const std::uint8_t>) override {}
  void OnNoReply(kit::LinkFailure) override {}
  void OnTxFrame(std::span<const std::uint8_t> frame) override { m_owner.OnTxFrame(frame); }
  void OnRxFrame(std::span<const std::uint8_t> frame) override { m_owner.OnRxFrame(frame); }
  void OnBindFailed() override { m_owner.OnBindFailed(); }
  bool TakesUnsolicited() const override { return true; }
  void OnUnsolicited(std::span<const std::uint8_t> frame) override;
  // kit::LinkSession: nothing to set up; MID 0003 before a planned close; a close of any kind
  // starts the next connection afresh.
  std::vector<std::uint8_t> SetUpFrame(std::size_t) override { return {}; }
  kit::Matcher::Verdict JudgeSetUp(std::size_t, std::span<const std::uint8_t>) override {
    return kit::Matcher::Verdict::Accept;
  }
  std::vector<std::uint8_t> ReleaseFrame() override;
  void OnClosed() override;
  // kit::Matcher: pushes are taken on the way and the wait goes on; a reply naming another
  // request is a late one, dropped.
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

  TorqueLinkOwner& m_owner;
  MessageStore m_store;
  const kit::LengthFieldFramer m_framer;
  kit::SyncLink<kit::StreamClient> m_sync;

  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kDriverLeaf};
  std::deque<LinkJob> m_jobs;         // under m_mutex
  kit::LinkTarget m_target;           // under m_mutex
  bool m_targetChanged = false;       // under m_mutex
  std::vector<std::uint32_t> m_acks;  // under m_mutex; filled on the link's thread only

  // The link thread's own.
  kit::LinkTarget m_applied;
  std::uint32_t m_expectedMid = 0;  // of the request awaiting its answer; 0: any answer
  std::uint32_t m_sentMid = 0;      // of the message awaiting its answer (the matcher's)
  DWORD m_lastSend = 0;

  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_wake{false};
  std::atomic<bool> m_disablePending{false};
  std::atomic<bool> m_communicationStarted{false};
  std::array<std::atomic<std::uint16_t>, kSubscriptionGroups> m_subscribed{};
  std::atomic<DWORD> m_idsPolled{0};
  std::atomic<DWORD> m_toolDataPolled{0};
  std::atomic<DWORD> m_settingsPolled{0};  // shared by the time and the auto-disable settings
  nx::sync::OwnedThread m_thread;
  bool m_started = false;
};

}  // namespace nx::torque
