#include "drivers/kit/transport/link.h"

#include <utility>

#include "platform/net/socket_errors.h"

namespace nx::kit {

Link::Link(EventLoop& loop, LinkOwner& owner, const Framer& framer, Matcher& matcher, const LinkRules& rules,
           net::Protocol protocol)
    : m_loop(loop),
      m_owner(owner),
      m_framer(framer),
      m_matcher(matcher),
      m_rules(rules),
      m_protocol(protocol),
      m_timer(loop, [this] { OnTimer(); }),
      m_idleTimer(loop, [this] { CloseSocket(); }) {}

bool Link::Request(const LinkPeer& peer, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs) {
  if (m_loop.OnLoopThread()) {
    if (m_outstanding.load()) return false;
    // Called from inside an owner's hook, perhaps under its lock: an outcome known at once is
    // told on the loop's next round, never from inside this call.
    m_starting = true;
    Start(peer, frame, replyTimeoutMs);
    m_starting = false;
    return true;
  }
  return m_loop.Post(
      [this, peer, bytes = std::vector<std::uint8_t>(frame.begin(), frame.end()), replyTimeoutMs]() mutable {
        if (m_outstanding.load()) {
          m_owner.OnNoReply(LinkFailure::Busy);
          return;
        }
        Start(peer, bytes, replyTimeoutMs);
      });
}

void Link::SetRules(const LinkRules& rules) {
  if (m_loop.OnLoopThread() || !m_loop.Post([this, rules] { m_rules = rules; })) m_rules = rules;
}

void Link::CloseSoon() {
  if (m_loop.OnLoopThread() || !m_loop.Post([this] { CloseSocket(); })) CloseSocket();
}

void Link::Close() {
  m_loop.RunAndWait([this] {
    SetOutstanding(false);
    CloseSocket();
    m_timer.Cancel();
    m_idleTimer.Cancel();
  });
}

void Link::Start(const LinkPeer& peer, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs) {
  // Another device ID, adapter or local port: a fresh connection.
  if (!(peer == m_peer)) CloseSocket();
  m_peer = peer;
  m_request.assign(frame.begin(), frame.end());
  m_replyTimeoutMs = replyTimeoutMs;
  m_matcher.OnRequest(m_request);
  SetOutstanding(true);
  m_idleTimer.Cancel();
  if (m_socket.IsOpen()) {
    SendRequest();
    return;
  }
  if (Open()) OnOpened();
}

bool Link::Open() {
  CloseSocket();
  // All bits set is the broadcast address, never a device.
  if (m_peer.remote.address == 0xFFFFFFFFu) {
    Fail(LinkFailure::ConnectFailed, false);
    return false;
  }
  net::Socket created;
  bool made = net::Socket::Create(m_protocol, created) == 0 && created.SetNonBlocking(true) == 0;
  if (made && m_protocol == net::Protocol::Tcp) {
    made = (!m_rules.keepAlive || created.SetOption(net::SocketOption::KeepAlive, 1) == 0) &&
           (!m_rules.resetOnClose || created.SetOption(net::SocketOption::Linger, 0) == 0);
    if (m_rules.noDelay) created.SetOption(net::SocketOption::NoDelay, 1);  // small requests go out at once; optional
  }
  if (!made) {
    Fail(LinkFailure::ConnectFailed, false);
    return false;
  }
  if (m_peer.adapter != kNoAdapter || m_peer.localPort != 0) {
    if (m_peer.localPort != 0) created.SetOption(net::SocketOption::ReuseAddress, 1);
    const std::uint32_t local = m_peer.adapter != kNoAdapter ? m_peer.adapter : net::kAnyAddress;
    if (created.Bind({local, m_peer.localPort}) != 0) {
      if (m_bindReport) m_owner.OnBindFailed();
      m_bindReport = false;
      Fail(LinkFailure::BindFailed, false);
      return false;
    }
    m_bindReport = true;
  }
  m_socket = std::move(created);
  if (m_loop.Watch(m_socket.Fd(), *this, true, false) != 0) {
    m_socket.Close();
    Fail(LinkFailure::ConnectFailed, false);
    return false;
  }
  m_badReplies.store(0);
  return true;
}

void Link::CloseSocket() {
  m_loop.WithdrawDirectWait(*this);
  if (m_socket.IsOpen()) {
    OnClosing();
    m_loop.Unwatch(m_socket.Fd(), *this);
    m_socket.Close();
  }
  m_delaying = false;
  m_connected.store(false);
}

void Link::Fail(LinkFailure why, bool close) {
  m_timer.Cancel();
  m_delaying = false;
  if (close) CloseSocket();
  if (!m_outstanding.load()) return;
  SetOutstanding(false);
  if (m_starting) {
    m_loop.Post([this, why] { m_owner.OnNoReply(why); });
    return;
  }
  m_owner.OnNoReply(why);
}

void Link::Deliver(std::span<const std::uint8_t> frame) {
  m_timer.Cancel();
  m_badReplies.store(0);
  // The owner may post the next request from inside OnReply, which reuses the buffers.
  m_reply.assign(frame.begin(), frame.end());
  if (m_rules.idleCloseMs != 0) m_idleTimer.Arm(m_rules.idleCloseMs);
  SetOutstanding(false);
  if (m_starting) {
    m_loop.Post([this] { m_owner.OnReply(m_reply); });
    return;
  }
  m_owner.OnReply(m_reply);
}

bool Link::CountBadReply() {
  const std::uint32_t bad = m_badReplies.fetch_add(1) + 1;
  if (m_rules.maxBadReplies != 0 && bad > m_rules.maxBadReplies) {
    CloseSocket();
    return false;
  }
  return true;
}

void Link::SendRequest() {
  if (m_rules.interRequestDelayMs == 0) {
    SendNow();
    return;
  }
  m_delaying = true;
  m_timer.Arm(m_rules.interRequestDelayMs);
}

void Link::OnTimer() {
  if (std::exchange(m_delaying, false)) {
    SendNow();
    return;
  }
  Fail(LinkFailure::TimedOut, m_rules.closeOnTimeOut);
}

void Link::DrainSocket() {
  std::uint8_t discard[512];
  std::size_t received = 0;
  while (m_socket.Receive(discard, sizeof discard, received, net::ReceiveMode::NoWait) == 0 && received > 0) {
  }
}

void Link::SetOutstanding(bool outstanding) {
  if (m_outstanding.exchange(outstanding) != outstanding) m_loop.CountBusy(outstanding ? 1 : -1);
}

bool Link::Sent(std::span<const std::uint8_t> frame) {
  m_owner.OnTxFrame(frame);
  std::size_t sent = 0;
  int error = m_socket.Send(frame.data(), frame.size(), sent, net::SendMode::NoWait);
  if (error == 0 && sent < frame.size()) {
    // A request nearly always finds room at once: wait for it only when it does not.
    std::size_t rest = 0;
    error = m_socket.SendAll(frame.data() + sent, frame.size() - sent, rest, net::Timeout{m_replyTimeoutMs}, nullptr);
  }
  return error == 0;
}

}  // namespace nx::kit
