// The transaction worker of the Allen-Bradley drivers: one thread per channel that sends a
// PCCC request through its channel's connection, waits for the reply, checks it, retries with
// a new transaction number (on the kit's blocking request cycle, the record's attempts), and
// hands the result back through the transaction record. The
// connection is passed in (a card socket, a TCP stream), so the same logic drives every link.
//
// Two records are used in turn; a record is busy from StartTransaction to its completion. The
// worker is the only thread that uses the connection: a settings change only marks it for
// closing, and the worker closes it before its next send.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "drivers/kit/transport/blocking_request.h"
#include "drivers/kit/transport/request_attempts.h"
#include "platform/sync/event.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

namespace nx::pccc {

// The channel's connection to its PLCs.
class PcccConnection {
 public:
  // Refused: the request never reached the device (no connection could be made); the
  // transaction fails without another try.
  enum class Wait { Reply, TimedOut, Failed, Refused };

  virtual ~PcccConnection() = default;
  // Connects (closing any connection first); false when it fails, closed again.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The bytes taken (more than 0), 0 when it would block (try again), -1 when the connection
  // failed (the worker closes it).
  virtual int Send(std::span<const std::uint8_t> bytes) = 0;
  // Waits up to `timeoutMs` of the tick for the next reply; Reply puts it in `reply`.
  virtual Wait WaitForData(DWORD timeoutMs, std::vector<std::uint8_t>& reply) = 0;
  // From another thread while the worker stops: a wait in progress ends at once.
  virtual void Interrupt() {}
};

// One transaction record.
class PcccTransaction {
 public:
  virtual ~PcccTransaction() = default;
  virtual bool IsFree() const = 0;
  // The request for this try with `tns` in `frame` (4096 bytes), stamping the try's start;
  // its length.
  virtual std::size_t BuildFrame(std::uint16_t tns, std::span<std::uint8_t> frame) = 0;
  // Whether the reply answers the request; a reply carrying an older TNS than `counter` sets
  // the late mark instead.
  virtual bool CheckReply(std::span<const std::uint8_t> reply, std::uint16_t counter) = 0;
  virtual bool TakeLateMark() = 0;
  // No reply within the wait: the channel's last error says so.
  virtual void NoReply() = 0;
  // The tries the request may take.
  virtual kit::RequestAttempts Attempts() const = 0;
  // The request time-out has passed since the frame was built.
  virtual bool HasSendTimedOut() const = 0;
  // Hands the result to the channel and frees the record.
  virtual void Complete(bool success) = 0;
  // How long each wait for a reply may take (CVALSock::kReplyWaitMs unless the record says).
  virtual DWORD ReplyTimeoutMs() const;
  // False: once the tries are spent the connection is closed, so that the next request starts
  // on a fresh one.
  virtual bool KeepsConnectionAfterFailure() const { return true; }
};

struct ValSockSettings {
  DWORD connectTimeoutMs = 0;
  std::int64_t address = 0;  // the connection's target: a card's memory address, a host
  bool operator==(const ValSockSettings&) const = default;
};

// How the transaction numbers run: by default each try takes the next number up to 255, then
// 0; with `sameTnsOnRetry` each transaction takes the next 16-bit number (wrapping at 65535)
// and every try of it carries that number again.
struct ValSockOptions {
  bool sameTnsOnRetry = false;
};

class CVALSock {
 public:
  static constexpr DWORD kReplyWaitMs = 2000;
  static constexpr DWORD kSendRetryMs = 10;
  static constexpr std::size_t kFrameBytes = 4096;

  struct Hooks {
    // True once after the channel's connection settings changed.
    std::function<bool()> settingsChanged;
    // Every frame sent (true) or received (false).
    std::function<void(std::span<const std::uint8_t>, bool sent)> monitor;
  };

  // Starts the worker; StartedUp() says whether it and both records came up.
  CVALSock(std::unique_ptr<PcccConnection> connection, std::unique_ptr<PcccTransaction> first,
           std::unique_ptr<PcccTransaction> second, ValSockSettings settings, Hooks hooks, ValSockOptions options = {});
  // Stops the worker, waiting for it, and closes the connection.
  ~CVALSock();
  CVALSock(const CVALSock&) = delete;
  CVALSock& operator=(const CVALSock&) = delete;

  bool StartedUp() const { return m_startedUp; }

  // Chooses the next record in turn; when it is free, `setup` prepares it and the worker
  // starts. False when not started up or the record is busy.
  bool StartTransaction(const std::function<void(PcccTransaction&)>& setup);
  // New settings close the connection before the next send.
  void UpdateSettings(const ValSockSettings& settings);

  // The TNS of the last request sent (0 before the first).
  std::uint16_t Counter() const { return m_counter; }

 private:
  void Run();
  void Serve(PcccTransaction& transaction);
  // Before each try: a connection whose settings changed is closed (the try opens it again).
  void CloseIfChanged();
  bool SendTransaction(PcccTransaction& transaction);
  enum class Received { Good, Bad, Refused };
  Received ReceiveBytes(PcccTransaction& transaction);
  void AdvanceCounter();

  std::unique_ptr<PcccConnection> m_connection;
  std::unique_ptr<PcccTransaction> m_records[2];
  Hooks m_hooks;
  ValSockSettings m_settings;
  ValSockOptions m_options;

  sync::OrderedMutex m_lock{sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_wake;
  bool m_work = false;
  bool m_stop = false;
  // Set with m_stop: no further try goes.
  std::shared_ptr<sync::Event> m_stopEvent = std::make_shared<sync::Event>(sync::Event::Kind::ManualReset, false);
  kit::BlockingRequest m_request{m_stopEvent};
  bool m_closePending = false;
  unsigned m_started = 0;
  PcccTransaction* m_current = nullptr;

  std::uint16_t m_counter = 0;  // the worker's own
  std::vector<std::uint8_t> m_frame = std::vector<std::uint8_t>(kFrameBytes);
  std::vector<std::uint8_t> m_reply;
  bool m_startedUp = false;
  sync::OwnedThread m_thread;
};

}  // namespace nx::pccc
