// What the stream (TCP) and datagram (UDP) clients of a device share: the driver's hooks
// (`LinkOwner`), the rules that differ between protocols (`LinkRules`), where the link goes
// (`LinkPeer`), and the socket and timers of one link on a channel's event loop (`Link`).
//
// A link has at most one request outstanding. Request may be called from any thread (off the
// loop's thread it is posted); the outcome, a reply or the news that none came, reaches the
// owner on the loop's thread, never from inside Request, and the owner may post the next
// request from inside it. The link
// connects on demand and closes when the rules say: a time-out, a peer's close (a zero-byte
// receive closes at once), too many bad replies in a row, an idle time, a change of peer or
// protocol.
//
// The steps around requests that some protocols ask for are the link's too: a session's set-up
// exchange after each connect and its release before a planned close (`LinkSession`), pauses
// after a connect, before a resend and after a send that awaits no reply, sends that await no
// reply (`Send`), and periodic sends (a heartbeat, a cached frame, a producer's data).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/no_adapter.h"
#include "platform/net/socket.h"
#include "platform/win/types.h"

namespace nx::kit {

enum class LinkFailure : std::uint8_t {
  ConnectFailed,  // refused, unreachable, not within the connect time-out, or no address
  BindFailed,     // the local adapter or port could not be bound
  SendFailed,
  TimedOut,
  Closed,     // the peer closed the connection or it failed while a reply was awaited
  BadReply,   // the matcher failed the try, or a frame that cannot be one
  NoRetry,    // the matcher failed the request without retries
  Truncated,  // a datagram that answers the request but holds more or less than its frame
  Busy,       // a request came while one was outstanding
  // The session's set-up exchange after the connect failed (a refusal, a bad or no reply):
  // the request fails without retries and the link is closed.
  SetUpFailed,
  Stopped,  // the thread that drives the link was asked to stop (sync_link.h)
};

class LinkOwner {
 public:
  // The reply frame, as the framer cut it.
  virtual void OnReply(std::span<const std::uint8_t> frame) = 0;
  virtual void OnNoReply(LinkFailure why) = 0;
  // Diagnostics copies of every frame sent and every chunk or datagram received.
  virtual void OnTxFrame(std::span<const std::uint8_t>) {}
  virtual void OnRxFrame(std::span<const std::uint8_t>) {}
  // Binding to the local adapter failed; told once until a bind succeeds.
  virtual void OnBindFailed() {}
  // The same with the system's error code of the bind (a Winsock code); by default the call
  // above, for owners that do not show the code.
  virtual void OnBindError(int /*error*/) { OnBindFailed(); }
  // A frame sent with Send (no reply awaited) has gone out.
  virtual void OnSent() {}
  // Stream links: an owner whose peer sends frames of its own accord (pushes, events) takes
  // every whole frame that comes while no request is outstanding, and those behind a reply in
  // the same bytes, in OnUnsolicited (valid for the call only). Otherwise such bytes are kept
  // and judged with the next reply, so that a late answer is dropped as stale.
  virtual bool TakesUnsolicited() const { return false; }
  virtual void OnUnsolicited(std::span<const std::uint8_t> /*frame*/) {}

 protected:
  ~LinkOwner() = default;
};

// The session a link holds with its device (a login, a registered session, a transport
// connection of its own above TCP): set up after each connect, before the request that
// connected, and released before a planned close. The driver's; it outlives the link.
class LinkSession {
 public:
  // The set-up exchange has at most this many steps.
  static constexpr std::size_t kMaxSetUpSteps = 8;

  // The frame of set-up step `step` (0, 1, ...) after a connect; empty once set up (at step
  // 0: nothing to set up on this connect).
  virtual std::vector<std::uint8_t> SetUpFrame(std::size_t step) = 0;
  // Judges a frame, cut by the link's framer, that came while step `step` awaits its reply:
  // Accept ends the step (and keeps what the session learns from it), Drop waits on, FailTry,
  // FailNoRetry and FailClose fail the request without retries (LinkFailure::SetUpFailed), as
  // does a frame the framer finds bad.
  virtual Matcher::Verdict JudgeSetUp(std::size_t step, std::span<const std::uint8_t> frame) = 0;
  // Each request as it goes out on a link that is set up (after the set-up, or on the
  // connection set up before): the session writes what its set-up gave (a node number, a
  // session handle) and its own envelope into it. True when it changed the request: the
  // matcher then learns the request anew. By default the request goes as it is.
  virtual bool FillRequest(std::vector<std::uint8_t>& /*request*/) { return false; }
  // Sent before a planned close (an idle close, another device, Close); empty: nothing.
  virtual std::vector<std::uint8_t> ReleaseFrame() { return {}; }
  // The link closed, planned or not: what the set-up gave (a session handle) is void.
  virtual void OnClosed() {}

 protected:
  ~LinkSession() = default;
};

// How a datagram link's frames lie in its datagrams.
enum class DatagramFrames : std::uint8_t {
  One,      // each datagram is one frame
  Several,  // a datagram holds one frame or more, cut by the framer; none runs on into the next
  Stream,   // the datagrams are pieces of a byte stream cut by the framer: a frame may span several
};

struct LinkRules {
  DWORD connectTimeoutMs = 3000;
  // Before a request on a connection that is open already.
  DWORD interRequestDelayMs = 0;
  // An open link with no request for this long is closed; 0: kept open.
  DWORD idleCloseMs = 0;
  // More bad replies than this in a row close the link; 0: never closed for them.
  std::uint32_t maxBadReplies = 16;
  // A time-out closes the link, so that the next request starts on a fresh connection.
  bool closeOnTimeOut = true;
  // More time-outs than this close the link (the request after them connects anew), unless
  // `goodRepliesForgive` good replies in a row came since the first of them, which start the
  // count afresh; a bad reply heard out (below) counts as a time-out. 0: never closed for them.
  std::uint32_t maxTimeOuts = 0;
  std::uint32_t goodRepliesForgive = 1;
  // Stream links: after a bad reply (one the framer finds bad, or the matcher fails the try) the
  // peer is heard out on the same connection: whatever it sends is dropped until it has been
  // silent for this many reply time-outs (and no longer than one time-out more in all), and only
  // then the try fails (BadReply). 0: the try fails at once.
  std::uint32_t hearOutTimeOuts = 0;
  // Each received chunk restarts the reply time-out.
  bool restartTimeOutOnBytes = false;
  // Input is dropped before every request; otherwise only after a reply that did not end
  // cleanly (bytes behind it, a bad reply).
  bool drainBeforeSend = false;
  // TCP: keep-alive probes, Nagle's algorithm off, a reset on close.
  bool keepAlive = true;
  bool noDelay = true;
  bool resetOnClose = true;
  // The most bytes a reply may take (a stream's receive buffer; the largest datagram).
  std::size_t receiveCapacity = 1024;
  // After a connect, before the set-up or the request goes out.
  DWORD pauseAfterConnectMs = 0;
  // Before the request that follows a failed one (a resend, or the next request).
  DWORD pauseBeforeResendMs = 0;
  // Before the request that follows a send that awaited no reply.
  DWORD pauseAfterSendOnlyMs = 0;
  DatagramFrames datagramFrames = DatagramFrames::One;
};

// What a periodic send writes into its frame each time (a cached frame copied, a producer's
// present data); an empty frame sends nothing this time.
using FrameProducer = std::function<void(std::vector<std::uint8_t>& frame)>;

struct LinkPeer {
  net::Endpoint remote;
  std::uint32_t adapter = kNoAdapter;  // host byte order
  std::uint16_t localPort = 0;         // 0: any; otherwise bound with SO_REUSEADDR
  bool operator==(const LinkPeer&) const = default;
};

// The socket, timers and request of one link; StreamClient and DatagramClient are its two
// kinds.
class Link : protected IoHandler {
 public:
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Sends `frame` to `peer` and awaits its reply for `replyTimeoutMs`. On the loop's thread,
  // false when a request is outstanding (nothing is told); elsewhere the request is posted and
  // false only when the loop does not run.
  bool Request(const LinkPeer& peer, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs);
  // Sends `frame` to `peer` and awaits no reply: the owner is told OnSent once it went out (or
  // OnNoReply when it could not). Otherwise as Request.
  bool Send(const LinkPeer& peer, std::span<const std::uint8_t> frame);
  // The session set up after each connect and released before a planned close; null: none.
  // Before the first request.
  void SetSession(LinkSession* session) { m_session = session; }
  // Every `periodMs` (0: no longer), the frame `produce` writes goes out on the link, awaiting
  // no reply and telling the owner nothing: a heartbeat, a cached frame, a producer's data.
  // It goes while the link is open to `peer` and no request is outstanding (one due meanwhile
  // goes when the request has ended); a stream link is never connected for it, a datagram
  // link's socket is opened to `peer`. Never waits.
  void SetPeriodic(const LinkPeer& peer, DWORD periodMs, FrameProducer produce);
  // The longest one request may take by the rules: the connect, the pauses, the set-up's
  // steps and the reply, each direct wait's overrun. A thread that waits for its outcome waits
  // no longer (sync_link.h).
  DWORD RequestBoundMs(DWORD replyTimeoutMs) const;
  // Replaces the rules, before any request posted after it; a change of the connect rules
  // takes effect at the next connect. Never waits.
  void SetRules(const LinkRules& rules);
  // Closes the link before any request posted after it, the session released. Never waits.
  void CloseSoon();
  // Closes the link, the session released; a request outstanding is told nothing more. From
  // any thread: waits for the loop (the caller must hold no lock the owner's hooks take).
  void Close();

  bool IsConnected() const { return m_connected.load(); }
  // The system's code (a Winsock code) of the last connect that failed: WSAECONNREFUSED,
  // WSAEHOSTUNREACH, WSAETIMEDOUT for a connect not done within the connect time-out ...
  // 0 before any failed.
  int ConnectError() const { return m_connectError.load(); }
  std::uint32_t BadReplies() const { return m_badReplies.load(); }
  bool Outstanding() const { return m_outstanding.load(); }

 protected:
  Link(EventLoop& loop, LinkOwner& owner, const Framer& framer, Matcher& matcher, const LinkRules& rules,
       net::Protocol protocol);
  // The kinds call Shut from their destructors: closed, the session not released (its owner
  // may be gone already; a driver that releases on its way out calls Close first).
  ~Link() = default;
  void Shut();

  // The kind's steps, on the loop's thread.
  virtual void OnOpened() = 0;  // the socket is open and bound: connect
  // The frame of the moment (Outgoing) goes out on the open link.
  virtual void SendNow() = 0;
  virtual void OnClosing() {}
  // A periodic send found the link closed: true when the kind opened it to m_peer.
  virtual bool OpenForPeriodic() { return false; }
  // The transport: a socket of the link's own unless the kind shares one (datagram_node.h).
  virtual bool Open();
  virtual bool TransportOpen() const { return m_socket.IsOpen(); }
  virtual void CloseTransport();
  virtual bool SendFrame(std::span<const std::uint8_t> frame);

  bool Submit(const LinkPeer& peer, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs, bool awaitReply);
  void Start(const LinkPeer& peer, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs, bool awaitReply);
  // The request on a link open already: after the inter-request delay and any pause owed.
  void SendRequest();
  // The kind has connected: the pause after a connect, the set-up, then the request.
  void LinkUp();
  // The set-up's first step goes out, or the request where there is nothing to set up.
  void BeginSetUp();
  // What goes out now: the set-up step's frame or the request.
  std::span<const std::uint8_t> Outgoing() const { return m_settingUp ? m_setUpFrame : m_request; }
  // Sends Outgoing, the request filled in by the session first (once per request).
  void GoOut();
  // The verdict on a frame that came: the session's during the set-up, else the matcher's.
  Matcher::Verdict JudgeFrame(std::span<const std::uint8_t> frame);
  bool SettingUp() const { return m_settingUp; }
  // The set-up step's reply was accepted: the next step or the request goes out.
  void SetUpStepDone();
  // After Outgoing went out: true when that ended the request, a send that awaits no reply.
  bool EndedWithoutReply();
  // A datagram that came while the request or a set-up step is outstanding, its frames lying
  // in it as the rules say (DatagramFrames): the reply, a stale one skipped, or a failed try.
  void TakeDatagram(std::span<const std::uint8_t> datagram);
  // Several frames in a datagram, or frames across datagrams.
  void TakeDatagramFrames(std::span<const std::uint8_t> datagram);
  // The outcome of a datagram frame's verdict; `whole`: the frame is all the framer cut.
  void ConcludeDatagramFrame(Matcher::Verdict verdict, std::span<const std::uint8_t> frame, bool whole);
  void CloseSocket();
  // A planned close: the session's release frame first.
  void ReleaseAndClose();
  // Ends the request without a reply; closes first when asked.
  void Fail(LinkFailure why, bool close);
  // A connect that failed with the system's `error`: ConnectFailed, the code kept.
  void FailConnect(int error, bool close);
  void Deliver(std::span<const std::uint8_t> frame);
  // A bad reply: counted, and the link closed once there are too many in a row. True when
  // the link is still open.
  bool CountBadReply();
  // A time-out (or a bad reply heard out): true when there are too many and the link closes.
  bool TimeOutsClose();
  void ArmReplyTimer() { m_timer.Arm(m_replyTimeoutMs); }
  virtual void OnTimer();
  // Drops what waits in the socket.
  void DrainSocket();
  bool Sent(std::span<const std::uint8_t> frame);
  // The request is in flight or no longer; the loop counts its busy links.
  void SetOutstanding(bool outstanding);
  // The longest of `base` and the pause owed (before a resend, after a send-only), which is
  // then paid.
  DWORD TakePause(DWORD base);
  // Waits `ms` on the reply timer, then sends (or begins the set-up).
  void Delay(DWORD ms, bool thenSetUp);
  void OnPeriodic();
  // A periodic send due while the link was busy goes now.
  void SendDuePeriodic();

  EventLoop& m_loop;
  LinkOwner& m_owner;
  const Framer& m_framer;
  Matcher& m_matcher;
  LinkRules m_rules;
  const net::Protocol m_protocol;

  net::Socket m_socket;
  LinkPeer m_peer;
  bool m_bindReport = true;
  bool m_delaying = false;         // the inter-request delay or a pause runs
  bool m_setUpAfterDelay = false;  // the pause after a connect runs
  bool m_starting = false;         // Request runs on the loop's thread
  std::vector<std::uint8_t> m_request;
  bool m_requestFilled = false;  // the session has filled the request in
  DWORD m_replyTimeoutMs = 0;
  bool m_awaitReply = true;
  DWORD m_pauseOwedMs = 0;

  LinkSession* m_session = nullptr;
  bool m_settingUp = false;
  std::size_t m_setUpStep = 0;
  std::vector<std::uint8_t> m_setUpFrame;
  // A datagram byte stream's bytes not yet taken (DatagramFrames::Stream); dropped as the
  // request or a set-up step goes out.
  std::vector<std::uint8_t> m_datagramKept;

  LinkPeer m_periodicPeer;
  DWORD m_periodMs = 0;
  FrameProducer m_produce;
  bool m_periodicDue = false;
  std::vector<std::uint8_t> m_periodicFrame;
  std::vector<std::uint8_t> m_reply;  // the frame handed to the owner
  LoopTimer m_timer;
  LoopTimer m_idleTimer;
  LoopTimer m_periodicTimer;
  std::atomic<bool> m_connected{false};
  std::atomic<bool> m_outstanding{false};
  std::atomic<std::uint32_t> m_badReplies{0};
  std::uint32_t m_timeOuts = 0;     // since the count started afresh
  std::uint32_t m_goodReplies = 0;  // in a row since the last time-out
  std::atomic<int> m_connectError{0};
};

}  // namespace nx::kit
