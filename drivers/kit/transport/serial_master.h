// The transaction cycle of a serial master, driven by the framework's timer ticks and the bytes
// its port receives: the next request, the inter-request delay, manual RTS (wait, raise, drop),
// the send, the time-out counted in ticks, attempts, the quiet line after a time-out, broadcasts
// that get no reply, and the check that no reply to an earlier frame is taken for the reply to
// another one. One request is outstanding at a time.
//
// A request may take several exchanges (an enquiry, a header, the data, a link byte), each a
// step with its own frame and settings (`SerialStep`: its time-out, a delay and a line break
// before it, one character at a time, its echo, attempts of its own for set-up steps that go
// before the request, such as an enable sequence); link bytes the protocol owes the device (an
// ACK, a NAK) go out from the receive path at once (`SendLinkBytes`), or under manual RTS on
// the ticks, with their own wait, raise and drop.
//
// What is protocol stays with the driver, behind two hooks: the `SerialClient` takes requests,
// builds their frames and judges the replies; the `SerialReceiver` assembles the received
// bytes and says when a frame is whole. Time reaches the master only as the ticks' elapsed
// milliseconds; bytes go out only through a `SerialPort`.
//
// The framework serialises Tick and ReceiveByte per channel (its channel table lock), so the
// master needs no lock of its own; it must not be entered from any other thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/transport/request_attempts.h"

class CDevice;

namespace nx::kit {

// Where the master's frames go: the framework's port of a channel context in a driver
// (`ChannelSerialPort`), a stand-in in tests.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // `wait`: the call returns once the frame has left the port (needed before RTS falls).
  virtual void Send(std::span<const std::uint8_t> frame, bool wait, CDevice* device) = 0;
  // Whether the port refused the frame last handed to Send (the framework's port refuses a
  // direct send while a break is still pending or another transmission is queued).
  virtual bool Refused() const { return false; }
  // Whether the port took the whole frame last handed to Send (the framework's port takes what
  // its queue has room for and says how much).
  virtual bool TakenWhole() const { return !Refused(); }
  virtual void SetRts(bool raised) = 0;
  // The time one character takes on the line at its settings, ms.
  virtual double CharacterTimeMs() = 0;
  // A break held for `characters` character times before the next frame; its length in ms (0
  // where the port makes none).
  virtual std::uint32_t RequestBreak(std::uint32_t /*characters*/) { return 0; }
  // Closes the port; the next frame opens it again.
  virtual void Close() {}
};

// A protocol's framing of replies, fed byte by byte.
class SerialReceiver {
 public:
  enum class Result : std::uint8_t {
    Pending,   // taken; nothing whole yet
    Progress,  // a byte of the reply (restarts the time-out where it counts from the last byte)
    Frame,     // a whole frame (good or bad: the client judges it)
  };

  virtual ~SerialReceiver() = default;
  // Waits for the reply to the frame just sent.
  virtual void Listen() = 0;
  // Waits for another frame shaped like the reply awaited last (after a frame of another
  // station, or for a late reply); by default as for the reply to a frame just sent.
  virtual void ListenAgain() { Listen(); }
  virtual Result Feed(std::uint8_t byte, std::size_t pending) = 0;
  // The line fell silent for the transaction's inter-byte gap inside a reply: `Frame` when the
  // bytes so far are a whole frame (the client judges it), else they are dropped and the
  // receiver listens again.
  virtual Result GapEnded() { return Result::Pending; }
};

class SerialMaster;

// The driver's side of the cycle.
class SerialClient {
 public:
  enum class Taken : std::uint8_t {
    Nothing,         // no request to serve (or one finished without traffic): the pass ends
    ServedLocally,   // served without traffic; counts against the pass's budget
    ServedFromData,  // served from data already read; the next request follows at once
    Started,         // a transaction has begun (`SerialMaster::Begin`, `SetFrame`)
  };
  enum class Verdict : std::uint8_t {
    Done,        // the frame is used: the transaction has ended, or has its next frame set
    Foreign,     // not this request's reply (another station, another transaction): wait on
    TimeOutNow,  // a bad reply that uses an attempt: the next tick counts as the time-out
    Awaiting,    // used, and the step's reply goes on (after a link byte): its time-out starts
                 // again; the receiver is already set for what comes
    Resend,      // refused (a NAK): the last frame goes again at once, using an attempt
  };

  virtual ~SerialClient() = default;
  virtual Taken TakeNextRequest(SerialMaster& master) = 0;
  // Each tick before a frame goes out (a transfer of several steps sets its step's frame).
  virtual void BeforeSend(SerialMaster&) {}
  // A whole frame arrived while a reply was awaited; `pending`: bytes the port still holds.
  virtual Verdict OnFrame(SerialMaster& master, std::size_t pending) = 0;
  // An attempt was spent (a time-out, a bad or refused reply) and another follows: a protocol
  // that starts a request over (a new attach, an enquiry) sets its first frame here; by default
  // the last frame goes again.
  virtual void OnRetry(SerialMaster&) {}
  // The last attempt timed out (or was refused): the client fails the request and ends the
  // transaction.
  virtual void OnTimedOut(SerialMaster& master) = 0;
  // A frame that gets no reply (a broadcast) has gone out: the client ends the transaction.
  virtual void OnSentWithoutReply(SerialMaster& master) = 0;
};

// The protocol's fixed rules of the cycle.
struct SerialMasterRules {
  // A tick longer than this (a stalled timer) counts as `stalledTickCountsMs` towards waits
  // (the maximum turns the clamp off).
  std::uint32_t stalledTickMs = 100;
  std::uint32_t stalledTickCountsMs = 10;
  // What a transaction's `attempts` counts (request_attempts.h).
  AttemptsMeaning attempts = AttemptsMeaning::Sends;
  // Manual RTS: the frame goes on the tick after the raise time has run down (true), or on the
  // tick that runs it down (false).
  bool sendAfterRaiseTime = true;
  // Frames are sent with the port's wait always (true), or only under manual RTS (false).
  bool sendWaitsAlways = true;
  // Each byte of the reply restarts the time-out.
  bool timeoutFromLastByte = false;
  // Bytes the port still holds behind a reply are drained before the next frame.
  bool drainPendingBytes = false;
  // A transaction that ends on a reply takes the next request at once (from the receive path).
  bool nextRequestAtOnce = false;
  // Silence between frames, in character times.
  double interFrameGapCharacters = 3.5;
  // After a time-out the line must be silent this many time-outs before a frame goes; a line
  // that never falls silent ends the wait after `maxQuietPeriods` of them.
  std::uint32_t quietTimeouts = 1;
  std::uint32_t maxQuietPeriods = 4;
  // A frame not answered within its time-out may still be answered until this many time-outs
  // after it was sent; only the same frame is sent again meanwhile.
  std::uint32_t lateReplyTimeouts = 3;
  // Requests served without traffic in one pass before the channel lets others run.
  int localRequestsPerPass = 49;
  // The longest frame the master sends.
  std::size_t maxFrame = 1024;
};

// One transaction's settings, from its device and channel.
struct SerialTransaction {
  CDevice* device = nullptr;
  int attempts = 1;
  std::uint32_t timeoutMs = 0;
  std::uint32_t delayMs = 0;        // before the first frame only
  std::uint32_t resendDelayMs = 0;  // before each frame that goes again
  // A reply whose bytes pause this long is ended (`SerialReceiver::GapEnded`); 0: never.
  std::uint32_t interByteGapMs = 0;
  bool reopenPort = false;  // the port is closed and opened again first (a device in error)
  bool broadcast = false;   // no reply comes
  bool rtsManual = false;
  std::uint32_t rtsRaiseMs = 0;
  std::uint32_t rtsDropMs = 0;
  std::uint32_t rtsWaitMs = 0;
};

// The bytes a frame sent brings back on lines that hear themselves (two-wire lines, some
// modems).
enum class Echo : std::uint8_t {
  None,
  Skip,   // as many bytes as were sent are dropped unseen
  Check,  // they must be the frame: another byte is a bad reply; one character at a time, the
          // next goes only once the one before has come back
};

// One exchange of a transaction: how its frame goes and how long its reply may take.
struct SerialStep {
  std::uint32_t timeoutMs = 0;        // 0: the transaction's
  std::uint32_t delayMs = 0;          // before the step's frame first goes
  std::uint32_t breakCharacters = 0;  // a line break before each send of the frame
  // The break is asked for as the step is set and the delay counts from its end (a device that
  // needs time after a wake-up break): the frame goes the break's length plus `delayMs` later.
  bool delayAfterBreak = false;
  // 0: the frame goes at once; else one character (or piece) a tick, at least this long apart.
  std::uint32_t characterDelayMs = 0;
  // With a character delay: this many bytes go on each tick (0: one).
  std::size_t pieceBytes = 0;
  // The step's frame gets no reply: once it has gone the client is told as of a broadcast.
  bool noReply = false;
  // The step sends nothing (its frame is empty) and waits for a frame the device sends unasked,
  // with the time-out and attempts of a reply.
  bool awaitOnly = false;
  Echo echo = Echo::None;
  // A set-up step before the request's own frame (an enable sequence), and the request after
  // it, have attempts of their own: this many start afresh when the frame is set (counted as
  // the rules' `attempts` says); 0: the transaction's attempts go on.
  int attempts = 0;
  // A frame the port refuses goes again on the next tick (without a new break) while the
  // refusals in a row stay below this; the last one fails the request (OnTimedOut). 0: a
  // refusal goes unnoticed.
  int refusedSends = 0;
  // A frame the port does not take whole is offered again, whole, on every tick; the step's
  // time-out counts from the first offer and its end spends an attempt, as a reply that never
  // came would.
  bool offeredUntilTimeout = false;
};

class SerialMaster {
 public:
  SerialMaster(SerialPort& port, SerialClient& client, SerialReceiver& receiver, const SerialMasterRules& rules);
  SerialMaster(const SerialMaster&) = delete;
  SerialMaster& operator=(const SerialMaster&) = delete;

  void Tick(std::uint32_t elapsedMs);
  void ReceiveByte(std::uint8_t byte, std::size_t pending);

  // For the client, while it takes a request: the transaction begins, with its first frame.
  void Begin(const SerialTransaction& transaction);
  // The frame to send next (the first, or the next step's); false when it does not fit. An
  // empty frame sends nothing: the master waits on the ticks (calling BeforeSend) until the
  // client sets one (its own steps pause) or ends the transaction.
  bool SetFrame(std::span<const std::uint8_t> frame, const SerialStep& step = {});
  // Bytes the protocol owes the device now (an ACK or NAK from the receive path, an ENQ):
  // they go at once and start no wait; the step's echo rule holds for them (the first 16).
  // Under manual RTS they go on the ticks as a frame does (the wait, RTS raised for the raise
  // time, dropped after the drop time), before any frame; the reply's time-out stands still
  // meanwhile.
  void SendLinkBytes(std::span<const std::uint8_t> bytes);
  // A reply that was of no use costs an attempt while the reply is still awaited (a bad check
  // answered with a NAK, another station's reply): true while another attempt remains; at none
  // the client fails the request.
  bool SpendAttempt() { return m_attempts.Spend(); }
  // The transaction is over (completed or failed); the channel takes the next request.
  void End();
  // End() from outside the master's hooks: the client gave the transaction up on news of its
  // own while its frame went or its reply was awaited. The reply is awaited no more; should it
  // still come it is late, as after a time-out.
  void Abandon();

  // The part of a tick's elapsed time that counts towards waits (the stalled-tick clamp), for
  // a client that runs waits of its own on the same ticks.
  std::uint32_t Counted(std::uint32_t elapsedMs) const;

  bool Busy() const { return m_busy; }
  bool LastAttempt() const { return m_attempts.Last(); }
  std::span<const std::uint8_t> Frame() const { return {m_frame.data(), m_frameLength}; }
  // Frames sent whose replies have not come (and may still come).
  int Unanswered() const { return m_unanswered; }

 private:
  enum class State : std::uint8_t { Ready, Sending, Listening, Draining, Quiet };

  std::uint32_t TimeoutMs() const { return m_step.timeoutMs != 0 ? m_step.timeoutMs : m_transaction.timeoutMs; }
  bool SendWaits() const { return m_rules.sendWaitsAlways || m_transaction.rtsManual; }
  bool NoReply() const { return m_transaction.broadcast || m_step.noReply; }
  void SendCharacters(std::uint32_t counted);
  void EchoByte(std::uint8_t byte, std::size_t pending);
  void OnWholeFrame(std::size_t pending);
  void EndPartialReply();
  void ResendLastFrame();
  void TakeRequests();
  bool WaitForLateReply();
  bool RaiseRts(long& raiseLeft, bool& raised, std::uint32_t elapsedMs);
  void ReloadRts();
  void PutLinkBytes(std::span<const std::uint8_t> bytes);
  bool SendQueuedLinkBytes(std::uint32_t elapsedMs);
  void Send();
  bool SendRefused();
  bool OfferedAgain(std::uint32_t offeredForMs);
  bool OfferTimedOut(std::uint32_t counted);
  void WaitForReply(std::uint32_t elapsedMs);
  void Timeout();
  bool WaitForQuietLine(std::uint32_t counted);
  void AfterFrame(SerialClient::Verdict verdict, std::size_t pending);
  void AfterReply();
  void LateFrame(std::uint8_t byte, std::size_t pending);
  std::uint32_t GapMs();

  SerialPort& m_port;
  SerialClient& m_client;
  SerialReceiver& m_receiver;
  const SerialMasterRules m_rules;

  SerialTransaction m_transaction;
  SerialStep m_step;
  State m_state = State::Ready;
  bool m_busy = false;
  bool m_inTick = false;
  bool m_retryDue = false;  // a bad reply: the next tick counts as the time-out
  RequestAttempts m_attempts;
  std::uint32_t m_elapsed = 0;
  std::uint32_t m_delayLeft = 0;
  std::uint32_t m_drainElapsed = 0;
  std::vector<std::uint8_t> m_frame;  // the rules' longest
  std::size_t m_frameLength = 0;
  bool m_portClosed = false;  // closed for this transaction (`reopenPort`)
  bool m_breakAsked = false;  // the step's break was asked for as it was set
  int m_refusals = 0;         // the step's frame refused by the port, in a row
  bool m_offering = false;    // the step's frame was not taken whole and is offered again

  // One character at a time, and the echo of what went.
  std::size_t m_charactersSent = 0;
  std::uint32_t m_sinceCharacterMs = 0;
  std::size_t m_echoLeft = 0;
  std::size_t m_echoAt = 0;
  const std::uint8_t* m_echoSource = nullptr;  // the frame's or the link bytes'
  std::array<std::uint8_t, 16> m_linkBytes{};
  bool m_partialReply = false;  // bytes of a reply came, no whole frame yet

  // Manual RTS countdowns.
  long m_rtsRaiseLeft = 0, m_rtsDropLeft = 0, m_rtsWaitLeft = 0;
  bool m_rtsRaised = false;
  bool m_rtsDropDue = false;

  // Link bytes owed under manual RTS, and their own countdowns.
  enum class LinkRts : std::uint8_t { Idle, Raising, Dropping };
  LinkRts m_linkRts = LinkRts::Idle;
  std::array<std::uint8_t, 16> m_linkQueued{};
  std::size_t m_linkQueuedLength = 0;
  long m_linkRaiseLeft = 0, m_linkDropLeft = 0, m_linkWaitLeft = 0;
  bool m_linkRaised = false;

  // The line after a time-out, and replies that may still come.
  std::uint32_t m_quietPeriod = 0;
  std::uint32_t m_quietLeft = 0;
  std::uint32_t m_quietSpent = 0;
  std::uint32_t m_silentMs = 0;     // since the last byte received
  std::uint32_t m_sinceSendMs = 0;  // since the last frame went out
  std::uint32_t m_lateWindowMs = 0;
  bool m_gapDue = false;  // bytes came while no reply was awaited: the gap is due before a frame
  int m_unanswered = 0;
  std::vector<std::uint8_t> m_lastSent;
  std::size_t m_lastSentLength = 0;
};

}  // namespace nx::kit
