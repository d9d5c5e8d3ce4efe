/*
 * Carries one request at a time on the event loop's thread: Submit brings it there, Start reuses
 * the open transport or opens one, a session may set the link up, and GoOut sends. Deliver, Fail
 * and EndedWithoutReply end it; they clear m_outstanding before telling the owner, so that the
 * owner can submit again from its hook. One timer serves both the pauses and the reply time-out,
 * told apart by m_delaying.
 */
#include "drivers/kit/transport/link.h"

#include <algorithm>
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
      m_idleTimer(loop, [this] { ReleaseAndClose(); }),
      m_periodicTimer(loop, [this] { OnPeriodic(); }) {}

bool Link::Request(const LinkPeer& peer, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs) {
  return Submit(peer, frame, replyTimeoutMs, true);
}

bool Link::Send(const LinkPeer& peer, std::span<const std::uint8_t> frame) {
  // A send that must wait for room waits no longer than a connect may take.
  return Submit(peer, frame, m_rules.connectTimeoutMs, false);
}

// On the loop's thread false means busy, and no hook follows. From another thread true only means
// the request was posted; if the link is busy when its turn comes, the owner hears Busy through
// OnNoReply.
bool Link::Submit(const LinkPeer& peer, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs, bool awaitReply) {
  if (m_loop.OnLoopThread()) {
    if (m_outstanding.load()) return false;
    // Called from inside an owner's hook, perhaps under its lock: an outcome known at once is
    // told on the loop's next round, never from inside this call.
    m_starting = true;
    Start(peer, frame, replyTimeoutMs, awaitReply);
    m_starting = false;
    return true;
  }
  // The frame is copied because the caller's view need not outlive this call.
  return m_loop.Post([this, peer, bytes = std::vector<std::uint8_t>(frame.begin(), frame.end()), replyTimeoutMs,
                      awaitReply]() mutable {
    if (m_outstanding.load()) {
      m_owner.OnNoReply(LinkFailure::Busy);
      return;
    }
    Start(peer, bytes, replyTimeoutMs, awaitReply);
  });
}

void Link::SetRules(const LinkRules& rules) {
  if (m_loop.OnLoopThread() || !m_loop.Post([this, rules] { m_rules = rules; })) m_rules = rules;
}

void Link::SetPeriodic(const LinkPeer& peer, DWORD periodMs, FrameProducer produce) {
  auto set = [this, peer, periodMs, produce = std::move(produce)]() mutable {
    m_periodicPeer = peer;
    m_periodMs = periodMs;
    m_produce = std::move(produce);
    m_periodicDue = false;
    if (periodMs == 0) {
      m_periodicTimer.Cancel();
    } else {
      m_periodicTimer.Arm(periodMs);
    }
  };
  // Passed without a move, so that set still holds its producer when Post refuses it and it has to
  // run here.
  if (m_loop.OnLoopThread() || !m_loop.Post(set)) set();
}

DWORD Link::RequestBoundMs(DWORD replyTimeoutMs) const {
  // TakePause uses the larger of two pauses, never their sum, so the longest one counts once. With
  // a session, each set-up step may take a reply time-out of its own besides the request's.
  const DWORD pauses = std::max({m_rules.interRequestDelayMs, m_rules.pauseAfterConnectMs, m_rules.pauseBeforeResendMs,
                                 m_rules.pauseAfterSendOnlyMs});
  const DWORD exchanges = m_session != nullptr ? LinkSession::kMaxSetUpSteps + 1 : 1;
  return m_rules.connectTimeoutMs + pauses + exchanges * (replyTimeoutMs + EventLoop::kDirectWaitMs);
}

void Link::CloseSoon() {
  if (m_loop.OnLoopThread() || !m_loop.Post([this] { ReleaseAndClose(); })) ReleaseAndClose();
}

void Link::Close() {
  m_loop.RunAndWait([this] {
    // Cleared directly rather than through Fail: the owner is told no outcome for a request cut
    // off here.
    SetOutstanding(false);
    ReleaseAndClose();
    m_timer.Cancel();
    m_idleTimer.Cancel();
    m_periodicTimer.Cancel();
  });
}

void Link::Shut() {
  m_loop.RunAndWait([this] {
    SetOutstanding(false);
    // Dropped before the socket closes, so the session is asked for no release frame and gets no
    // OnClosed.
    m_session = nullptr;
    CloseSocket();
    m_timer.Cancel();
    m_idleTimer.Cancel();
    m_periodicTimer.Cancel();
  });
}

void Link::Start(const LinkPeer& peer, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs, bool awaitReply) {
  // Another device ID, adapter or local port: a fresh connection.
  if (!(peer == m_peer)) ReleaseAndClose();
  m_peer = peer;
  m_request.assign(frame.begin(), frame.end());
  // Lets the session fill this new request once, in GoOut.
  m_requestFilled = false;
  m_replyTimeoutMs = replyTimeoutMs;
  m_awaitReply = awaitReply;
  m_datagramKept.clear();
  if (awaitReply) m_matcher.OnRequest(m_request);
  SetOutstanding(true);
  m_idleTimer.Cancel();
  if (TransportOpen()) {
    SendRequest();
    return;
  }
  // When Open returns false it has already ended the request through Fail.
  if (Open()) OnOpened();
}

bool Link::Open() {
  CloseSocket();
  // All bits set is the broadcast address, never a device.
  if (m_peer.remote.address == 0xFFFFFFFFu) {
    FailConnect(WSAEADDRNOTAVAIL, false);
    return false;
  }
  net::Socket created;
  int error = net::Socket::Create(m_protocol, created);
  if (error == 0) error = created.SetNonBlocking(true);
  bool made = error == 0;
  if (made && m_protocol == net::Protocol::Tcp) {
    // An option the rules ask for must be set or the open fails, while the result for NoDelay is
    // ignored.
    made = (!m_rules.keepAlive || created.SetOption(net::SocketOption::KeepAlive, 1) == 0) &&
           (!m_rules.resetOnClose || created.SetOption(net::SocketOption::Linger, 0) == 0);
    if (m_rules.noDelay) created.SetOption(net::SocketOption::NoDelay, 1);  // small requests go out at once; optional
  }
  if (!made) {
    // error is still 0 when it was an option that failed, so a code is supplied for the owner to
    // read.
    FailConnect(error != 0 ? error : WSAEINVAL, false);
    return false;
  }
  if (m_peer.adapter != kNoAdapter || m_peer.localPort != 0) {
    if (m_peer.localPort != 0) created.SetOption(net::SocketOption::ReuseAddress, 1);
    const std::uint32_t local = m_peer.adapter != kNoAdapter ? m_peer.adapter : net::kAnyAddress;
    if (const int error = created.Bind({local, m_peer.localPort}); error != 0) {
      // A run of bind failures is reported once; the next bind that succeeds arms the report
      // again.
      if (m_bindReport) m_owner.OnBindError(error);
      m_bindReport = false;
      Fail(LinkFailure::BindFailed, false);
      return false;
    }
    m_bindReport = true;
  }
  m_socket = std::move(created);
  if (m_loop.Watch(m_socket.Fd(), *this, true, false) != 0) {
    // Closed here because FailConnect is told not to close, and there is no watch to take back.
    m_socket.Close();
    FailConnect(WSAEMFILE, false);
    return false;
  }
  m_badReplies.store(0);
  return true;
}

void Link::CloseSocket() {
  m_loop.WithdrawDirectWait(*this);
  if (TransportOpen()) {
    // OnClosing runs while the transport is still open, and the session hears of the close only
    // once it is gone. The flags below are reset even if nothing was open.
    OnClosing();
    CloseTransport();
    if (m_session != nullptr) m_session->OnClosed();
  }
  m_delaying = false;
  m_settingUp = false;
  m_connected.store(false);
}

void Link::CloseTransport() {
  m_loop.Unwatch(m_socket.Fd(), *this);
  m_socket.Close();
}

void Link::ReleaseAndClose() {
  // Only a link whose set-up is finished has anything to release. A failed send is ignored, since
  // the socket closes next.
  if (m_session != nullptr && m_connected.load() && !m_settingUp) {
    const std::vector<std::uint8_t> release = m_session->ReleaseFrame();
    if (!release.empty()) Sent(release);
  }
  CloseSocket();
}

void Link::LinkUp() {
  m_setUpStep = 0;
  const DWORD pause = TakePause(m_rules.pauseAfterConnectMs);
  if (pause != 0) {
    Delay(pause, true);
    return;
  }
  BeginSetUp();
}

void Link::BeginSetUp() {
  m_setUpFrame = m_session != nullptr ? m_session->SetUpFrame(0) : std::vector<std::uint8_t>();
  // An empty frame from the session means no set-up is left, so GoOut moves on to the request.
  m_settingUp = !m_setUpFrame.empty();
  GoOut();
}

void Link::GoOut() {
  // m_settingUp is tested first so that set-up frames do not use up the flag. The flag is set
  // whatever FillRequest returns, so a resend does not fill the request again. The matcher saw the
  // unfilled bytes in Start and must learn from the filled ones.
  if (!m_settingUp && m_session != nullptr && !std::exchange(m_requestFilled, true) &&
      m_session->FillRequest(m_request) && m_awaitReply) {
    m_matcher.OnRequest(m_request);
  }
  SendNow();
}

Matcher::Verdict Link::JudgeFrame(std::span<const std::uint8_t> frame) {
  return m_settingUp ? m_session->JudgeSetUp(m_setUpStep, frame) : m_matcher.Judge(frame);
}

void Link::SetUpStepDone() {
  m_timer.Cancel();
  // The limit is tested before another frame is asked for: with a limit of 4, a set-up of three
  // steps passes and completing a fourth fails.
  if (++m_setUpStep == LinkSession::kMaxSetUpSteps) {
    Fail(LinkFailure::SetUpFailed, true);
    return;
  }
  m_setUpFrame = m_session->SetUpFrame(m_setUpStep);
  m_settingUp = !m_setUpFrame.empty();
  m_datagramKept.clear();
  GoOut();
}

bool Link::EndedWithoutReply() {
  if (m_settingUp || m_awaitReply) return false;
  m_timer.Cancel();
  // The pause is owed to the next request rather than waited out now.
  m_pauseOwedMs = std::max(m_pauseOwedMs, m_rules.pauseAfterSendOnlyMs);
  if (m_rules.idleCloseMs != 0) m_idleTimer.Arm(m_rules.idleCloseMs);
  SetOutstanding(false);
  SendDuePeriodic();
  if (m_starting) {
    m_loop.Post([this] { m_owner.OnSent(); });
  } else {
    m_owner.OnSent();
  }
  return true;
}

void Link::FailConnect(int error, bool close) {
  m_connectError.store(error);
  Fail(LinkFailure::ConnectFailed, close);
}

void Link::Fail(LinkFailure why, bool close) {
  m_timer.Cancel();
  m_delaying = false;
  if (m_settingUp) {
    // Whatever went wrong during the set-up ends the request without retries.
    why = LinkFailure::SetUpFailed;
    close = true;
  }
  // CloseSocket also clears m_settingUp, so the next connection begins its set-up afresh.
  if (close) CloseSocket();
  // An idle link can fail too; then there is no request to end and nobody to tell.
  if (!m_outstanding.load()) return;
  SetOutstanding(false);
  m_pauseOwedMs = std::max(m_pauseOwedMs, m_rules.pauseBeforeResendMs);
  // Sent before the owner is told, so a due periodic frame gets its turn ahead of the owner's next
  // request.
  SendDuePeriodic();
  if (m_starting) {
    m_loop.Post([this, why] { m_owner.OnNoReply(why); });
    return;
  }
  m_owner.OnNoReply(why);
}

void Link::Deliver(std::span<const std::uint8_t> frame) {
  m_timer.Cancel();
  m_badReplies.store(0);
  // Time-outs are forgiven only after a run of good replies, as TimeOutsClose restarts this count:
  // with goodRepliesForgive at 3, the third reply in a row clears them.
  if (++m_goodReplies >= m_rules.goodRepliesForgive) {
    m_goodReplies = 0;
    m_timeOuts = 0;
  }
  // The owner may post the next request from inside OnReply, which reuses the buffers.
  m_reply.assign(frame.begin(), frame.end());
  if (m_rules.idleCloseMs != 0) m_idleTimer.Arm(m_rules.idleCloseMs);
  SetOutstanding(false);
  SendDuePeriodic();
  if (m_starting) {
    m_loop.Post([this] { m_owner.OnReply(m_reply); });
    return;
  }
  m_owner.OnReply(m_reply);
}

bool Link::CountBadReply() {
  const std::uint32_t bad = m_badReplies.fetch_add(1) + 1;
  // With a maximum of 2, the third bad reply closes the link; 0 sets no limit. Ending the request
  // is left to the caller.
  if (m_rules.maxBadReplies != 0 && bad > m_rules.maxBadReplies) {
    CloseSocket();
    return false;
  }
  return true;
}

bool Link::TimeOutsClose() {
  m_goodReplies = 0;
  // With a maximum of 2, the first two time-outs return false and the third returns true and
  // starts the count again.
  if (m_rules.maxTimeOuts == 0 || ++m_timeOuts <= m_rules.maxTimeOuts) return false;
  m_timeOuts = 0;
  return true;
}

// The owed pause is used up here: with a base of 20 and 50 owed, this call gives 50 and the next
// one 20.
DWORD Link::TakePause(DWORD base) { return std::max(base, std::exchange(m_pauseOwedMs, 0)); }

void Link::Delay(DWORD ms, bool thenSetUp) {
  m_delaying = true;
  m_setUpAfterDelay = thenSetUp;
  m_timer.Arm(ms);
}

void Link::SendRequest() {
  const DWORD delay = TakePause(m_rules.interRequestDelayMs);
  if (delay == 0) {
    GoOut();
    return;
  }
  Delay(delay, false);
}

void Link::OnTimer() {
  // Cleared before going on, so that the timer's next firing counts as a reply time-out unless
  // another delay is set.
  if (std::exchange(m_delaying, false)) {
    if (std::exchange(m_setUpAfterDelay, false)) {
      BeginSetUp();
    } else {
      GoOut();
    }
    return;
  }
  // Called on its own line so that the time-out is counted even when closeOnTimeOut already
  // decides the close.
  const bool tooMany = TimeOutsClose();
  Fail(LinkFailure::TimedOut, m_rules.closeOnTimeOut || tooMany);
}

void Link::OnPeriodic() {
  m_periodicTimer.Arm(m_periodMs);
  if (m_outstanding.load()) {
    // A flag, not a count: several periods that pass during one long request lead to a single
    // frame.
    m_periodicDue = true;
    return;
  }
  m_periodicDue = true;
  SendDuePeriodic();
}

void Link::SendDuePeriodic() {
  if (!std::exchange(m_periodicDue, false) || !m_produce) return;
  if (!TransportOpen() || !(m_peer == m_periodicPeer)) {
    // Another peer's link is left alone while it is open; a closed one may be opened for it.
    if (TransportOpen()) return;
    // Records whose link this now is, so that a request to another peer opens a fresh connection.
    m_peer = m_periodicPeer;
    if (!OpenForPeriodic()) return;
  }
  m_periodicFrame.clear();
  // Produced only at the moment of sending, so the frame is not built ahead while a request holds
  // it up.
  m_produce(m_periodicFrame);
  if (!m_periodicFrame.empty() && !Sent(m_periodicFrame)) CloseSocket();
}

void Link::DrainSocket() {
  std::uint8_t discard[512];
  std::size_t received = 0;
  while (m_socket.Receive(discard, sizeof discard, received, net::ReceiveMode::NoWait) == 0 && received > 0) {
  }
}

void Link::SetOutstanding(bool outstanding) {
  // Counts only real changes, so clearing an idle link again, as Close may, does not upset the
  // loop's busy count.
  if (m_outstanding.exchange(outstanding) != outstanding) m_loop.CountBusy(outstanding ? 1 : -1);
}

bool Link::Sent(std::span<const std::uint8_t> frame) {
  // The owner sees the frame before the attempt, so also one whose send then fails.
  m_owner.OnTxFrame(frame);
  return SendFrame(frame);
}

bool Link::SendFrame(std::span<const std::uint8_t> frame) {
  std::size_t sent = 0;
  int error = m_socket.Send(frame.data(), frame.size(), sent, net::SendMode::NoWait);
  if (error == 0 && sent < frame.size()) {
    // A request nearly always finds room at once: wait for it only when it does not.
    std::size_t rest = 0;
    // If 60 of 100 bytes were taken, the other 40 go from offset 60. For a send without reply,
    // m_replyTimeoutMs holds the connect time-out.
    error = m_socket.SendAll(frame.data() + sent, frame.size() - sent, rest, net::Timeout{m_replyTimeoutMs}, nullptr);
  }
  return error == 0;
}

}  // namespace nx::kit
