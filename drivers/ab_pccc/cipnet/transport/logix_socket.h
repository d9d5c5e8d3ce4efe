// One TCP connection of the driver to a controller address (`CVALSock`): a socket thread of
// its own that runs one transaction at a time on the kit's bounded synchronous link, its
// attempts on the kit's blocking request cycle, and the connection's state machine.
// ProcessRequest is the gate every read or write goes through: a connection that is not online
// first registers its session and opens its CIP connection (Forward Open), renews the
// connection ID after the inactivity watchdog, or closes, and the waiting request is carried
// through those steps and sent once the connection is online.
//
// Frames are EtherNet/IP frames of 24 header bytes and at most 1000 body bytes: a header that
// states more is drained and the try fails. A reply with an older sequence number than the
// awaited one fails the try, except on ENI models, where it is skipped (closing the socket
// after 10 x attempts skipped). A hang-up fails the transaction at once; the next request
// reconnects. A request that serves a tag database's retrieval fails with the database's own
// messages (socket_host.h) instead of a read's reports, and without a text after a time-out.
//
// Locks: the connection's state is under its lock (kDriverRequestList), which ProcessRequest
// takes under whatever lock its caller holds; the socket thread holds it only to read and
// change the state, never while it sends, waits or calls the host or a request. Stopping
// (the destructor) is bounded: the stop ends the request cycle's attempts and interrupts the
// link's wait, and the join has a bound.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cipnet/transport/connection_steps.h"
#include "drivers/ab_pccc/cipnet/transport/control_frames.h"
#include "drivers/ab_pccc/cipnet/transport/control_response.h"
#include "drivers/ab_pccc/cipnet/transport/failure_report.h"
#include "drivers/ab_pccc/cipnet/transport/socket_host.h"
#include "drivers/ab_pccc/cipnet/upload/project_upload.h"
#include "drivers/kit/transport/blocking_request.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/matchers.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/kit/transport/sync_link.h"
#include "platform/sync/event.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"

namespace nx::cipnet {

struct SocketSettings {
  int model = 0;
  kit::LinkPeer peer;  // the controller's address and port, and the adapter to bind to
  DWORD connectTimeoutMs = 3000;
  DWORD interRequestDelayMs = 0;
  std::uint32_t watchdogSeconds = 32;  // a connection idle longer renews its connection ID
  // The family's registry value: close at the socket level instead of by protocol.
  bool hardClose = false;
  std::uint16_t vendorBase = 0;  // the originator vendor ID is this plus the model
  ConnectionFrameSettings frames;
  // Every new session of the connection uploads the controller's project first.
  bool uploadsProject = false;
  // An ENI module's PCCC frames carry the controller's address as this text.
  std::string eniAddress;
};

class CVALSock final : private kit::LinkOwner {
 public:
  static constexpr std::size_t kMaxBody = 1000;
  // How long a stop lets a graceful shutdown run, then how long it waits for the thread.
  static constexpr DWORD kShutdownBoundMs = 1000;
  static constexpr DWORD kJoinBoundMs = 5000;

  CVALSock(SocketHost& host, SocketSettings settings);
  // Shuts the connection down by protocol when it holds a session (within kShutdownBoundMs),
  // then stops the thread and closes the socket.
  ~CVALSock();
  CVALSock(const CVALSock&) = delete;
  CVALSock& operator=(const CVALSock&) = delete;

  bool Ready() const { return m_ready; }
  // Starts a transaction for `request` (null: only the connection's own steps), running the
  // connection's steps first where it is not online, each step and the request with `attempts`
  // sends (at least one); false when the connection is not ready or busy (the connection's own
  // steps go on from one to the next without it).
  bool ProcessRequest(std::shared_ptr<DataRequest> request, DWORD timeoutMs, int attempts);
  // The next request that finds the connection online uploads the project first; one
  // `forDatabase` builds a tag database (project_upload.h).
  void RequestUpload(bool forDatabase = false);
  // A transaction is in flight or waiting; read by the channel's tick without the lock.
  bool Busy() const { return m_busy.load(); }

  ConnState State() const;
  std::uint32_t SessionHandle() const;
  std::uint32_t ConnectionId() const;
  std::uint16_t ConnectionNumber() const;
  std::uint32_t OriginatorSerial() const { return m_triple.originatorSerial; }

 private:
  struct Transaction {
    bool stepMode = false;
    XActStep step = XActStep::RegisterSession;
    std::shared_ptr<DataRequest> request;
    DWORD timeoutMs = 0;
    kit::RequestAttempts attempts;
    std::uint16_t sequence = 0;
  };
  // What the last reply's check left, for the completion.
  struct CheckResult {
    bool tnsMismatch = false;
    ReplyStatus status;
    std::uint32_t sessionHandle = 0;
    std::uint32_t connectionId = 0;
    std::vector<std::uint8_t> data;  // an upload step's reply data
  };
  class ReplyMatcher final : public kit::Matcher {
   public:
    explicit ReplyMatcher(CVALSock& socket) : m_socket(socket) {}
    void OnRequest(std::span<const std::uint8_t>) override { m_drops.Restart(); }
    Verdict Judge(std::span<const std::uint8_t> frame) override;
    void SetDropLimit(std::size_t limit) { m_drops.SetLimit(limit); }

   private:
    CVALSock& m_socket;
    kit::DropLimit m_drops;
  };

  // The state machine's choice of the next transaction, under the lock; false when refused.
  bool ChooseLocked(std::shared_ptr<DataRequest> request, DWORD timeoutMs, kit::RequestAttempts attempts);
  void StartLocked(Transaction transaction);
  // The transaction that carries on after `finished` (its request, time-out and attempts), from
  // the socket thread; false when none starts.
  bool StartNext(const Transaction& finished);
  void CloseLocked();
  // The connection takes the next request: a request's outcome is handed over after this, so
  // that its owner may start the next transaction from inside its completion.
  void ReleaseLocked();
  bool IsEniPccc() const;

  void Run();
  void Serve(Transaction& transaction);
  // One send of the transaction's frame and its reply, on the link: how the attempt ended.
  kit::BlockingRequest::AttemptEnd Attempt(const Transaction& transaction, std::span<const std::uint8_t> frame,
                                           kit::SyncOutcome& outcome);
  std::vector<std::uint8_t> Build(const Transaction& transaction);
  // The check of a reply to the transaction in flight, on the socket thread.
  bool Check(std::span<const std::uint8_t> frame, bool& skip);
  void Succeeded(Transaction& transaction);
  void UploadFailed(Transaction& transaction, bool timedOut);
  // Where the upload goes next: its log, then the next step (the same one for its next page,
  // which goes as a transaction of its own) or its end; the waiting request carries on.
  void ApplyUploadMove(Transaction& transaction, UploadMove move);
  // Hands the upload's project (null: none) to the host and puts the connection online.
  void EndUpload(bool succeeded);
  void Failed(Transaction& transaction, bool timedOut);
  void StepFailed(Transaction& transaction, bool timedOut);
  void ForwardOpenFailed(Transaction& transaction);
  // Hands the waiting request to the next transaction; when none starts, fails it as timed out.
  void Continue(Transaction& transaction);
  void FailRequest(Transaction& transaction, FailureClass failure, bool timedOut);
  static bool ServesTagDatabase(const Transaction& transaction) {
    return transaction.request != nullptr && transaction.request->ServesTagDatabase();
  }
  // Ends the tag database's retrieval the transaction serves: its message (id 0: none) is
  // logged, and the server gets `text` (0: none). The connection goes to no further upload for
  // the database.
  void FailTagDatabase(Transaction& transaction, UploadLogEntry message, UINT text);
  // Closes the socket at once (no protocol).
  void CloseNow();

  void OnReply(std::span<const std::uint8_t>) override {}
  void OnNoReply(kit::LinkFailure) override {}
  void OnTxFrame(std::span<const std::uint8_t> frame) override { m_host.OnTxFrame(frame); }
  void OnRxFrame(std::span<const std::uint8_t> frame) override { m_host.OnRxFrame(frame); }
  void OnBindFailed() override { m_host.Log(LogEntry{kMessageBindFailed, m_settings.peer.adapter, 0}); }

  SocketHost& m_host;
  const SocketSettings m_settings;
  enip::ConnectionTriple m_triple;
  kit::LengthFieldFramer m_framer;
  ReplyMatcher m_matcher{*this};
  kit::SyncLink<kit::StreamClient> m_link;

  mutable sync::OrderedMutex m_lock{sync::LockLevel::kDriverRequestList};
  std::condition_variable_any m_wake;
  std::optional<Transaction> m_pending;
  bool m_stop = false;
  std::atomic<bool> m_busy{false};
  ConnState m_state = ConnState::Initialize;
  XActStep m_nextStep = XActStep::RegisterSession;
  bool m_hardClosePending = false;
  std::uint32_t m_session = 0;
  std::uint32_t m_connectionId = 0;
  std::uint16_t m_connectionNumber = 2;
  std::uint16_t m_sequence = 0;
  DWORD m_lastActivity = 0;
  ReportMemory m_reported;
  bool m_uploadPending = false;
  bool m_uploadForDatabase = false;
  std::unique_ptr<ProjectUpload> m_upload;  // while an upload runs; the socket thread works on it

  // Set with m_stop: the attempts of the transaction in flight end.
  const std::shared_ptr<sync::Event> m_stopEvent = std::make_shared<sync::Event>(sync::Event::Kind::ManualReset, false);

  // The socket thread's own.
  kit::BlockingRequest m_request{m_stopEvent};
  const Transaction* m_inFlight = nullptr;
  CheckResult m_check;

  bool m_ready = false;
  sync::OwnedThread m_thread;
};

}  // namespace nx::cipnet
