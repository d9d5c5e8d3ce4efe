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
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/framing.h"
#include "platform/net/socket.h"
#include "platform/win/types.h"

namespace nx::kit {

// No local adapter to bind to.
inline constexpr std::uint32_t kNoAdapter = 0xFFFFFFFFu;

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

 protected:
  ~LinkOwner() = default;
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
  DatagramFrames datagramFrames = DatagramFrames::One;
};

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
  // Replaces the rules, before any request posted after it; a change of the connect rules
  // takes effect at the next connect. Never waits.
  void SetRules(const LinkRules& rules);
  // Closes the link before any request posted after it. Never waits.
  void CloseSoon();
  // Closes the link; a request outstanding is told nothing more. From any thread: waits for
  // the loop (the caller must hold no lock the owner's hooks take).
  void Close();

  bool IsConnected() const { return m_connected.load(); }
  std::uint32_t BadReplies() const { return m_badReplies.load(); }
  bool Outstanding() const { return m_outstanding.load(); }

 protected:
  Link(EventLoop& loop, LinkOwner& owner, const Framer& framer, Matcher& matcher, const LinkRules& rules,
       net::Protocol protocol);
  // The kinds call Close from their destructors.
  ~Link() = default;

  // The kind's steps, on the loop's thread.
  virtual void OnOpened() = 0;  // the socket is open and bound: connect
  virtual void SendNow() = 0;   // the request goes out on the open link
  virtual void OnClosing() {}

  void Start(const LinkPeer& peer, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs);
  // The request on a link open already: after the inter-request delay.
  void SendRequest();
  bool Open();
  void CloseSocket();
  // Ends the request without a reply; closes first when asked.
  void Fail(LinkFailure why, bool close);
  void Deliver(std::span<const std::uint8_t> frame);
  // A bad reply: counted, and the link closed once there are too many in a row. True when
  // the link is still open.
  bool CountBadReply();
  void ArmReplyTimer() { m_timer.Arm(m_replyTimeoutMs); }
  virtual void OnTimer();
  // Drops what waits in the socket.
  void DrainSocket();
  bool Sent(std::span<const std::uint8_t> frame);
  // The request is in flight or no longer; the loop counts its busy links.
  void SetOutstanding(bool outstanding);

  EventLoop& m_loop;
  LinkOwner& m_owner;
  const Framer& m_framer;
  Matcher& m_matcher;
  LinkRules m_rules;
  const net::Protocol m_protocol;

  net::Socket m_socket;
  LinkPeer m_peer;
  bool m_bindReport = true;
  bool m_delaying = false;  // the inter-request delay runs
  bool m_starting = false;  // Request runs on the loop's thread
  std::vector<std::uint8_t> m_request;
  DWORD m_replyTimeoutMs = 0;
  std::vector<std::uint8_t> m_reply;  // the frame handed to the owner
  LoopTimer m_timer;
  LoopTimer m_idleTimer;
  std::atomic<bool> m_connected{false};
  std::atomic<bool> m_outstanding{false};
  std::atomic<std::uint32_t> m_badReplies{0};
};

}  // namespace nx::kit
