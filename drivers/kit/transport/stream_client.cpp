#include "drivers/kit/transport/stream_client.h"

#include <algorithm>
#include <limits>
#include <span>

#include "platform/net/socket_errors.h"

namespace nx::kit {

StreamClient::StreamClient(EventLoop& loop, LinkOwner& owner, const Framer& framer, Matcher& matcher,
                           const LinkRules& rules)
    : Link(loop, owner, framer, matcher, rules, net::Protocol::Tcp),
      m_quietTimer(loop, [this] { OnQuiet(); }),
      m_in(std::max<std::size_t>(rules.receiveCapacity, 16)) {}

StreamClient::~StreamClient() { Shut(); }

void StreamClient::OnOpened() {
  m_phase = Phase::Connecting;
  const int started = m_socket.StartConnect(m_peer.remote);
  if (started == 0) {
    OnConnected();
    return;
  }
  if (started != WSAEWOULDBLOCK) {
    FailConnect(started, true);
    return;
  }
  m_loop.Change(m_socket.Fd(), *this, true, true);
  m_timer.Arm(m_rules.connectTimeoutMs);
}

void StreamClient::OnConnected() {
  m_timer.Cancel();
  m_phase = Phase::Idle;
  m_loop.Change(m_socket.Fd(), *this, true, false);
  m_connected.store(true);
  m_directReady = m_socket.SetNonBlocking(false) == 0 &&
                  m_socket.SetOption(net::SocketOption::ReceiveTimeout, EventLoop::kDirectWaitMs) == 0;
  if (!m_directReady) m_socket.SetNonBlocking(true);
  LinkUp();
}

void StreamClient::SendNow() {
  if (m_rules.drainBeforeSend || m_drainNext) {
    DropKept();
    DrainSocket();
    m_drainNext = false;
  }
  if (!Sent(Outgoing())) {
    m_phase = Phase::Idle;
    Fail(LinkFailure::SendFailed, true);
    return;
  }
  if (EndedWithoutReply()) {
    m_phase = Phase::Idle;
    return;
  }
  m_phase = Phase::Awaiting;
  ArmReplyTimer();
  m_quietTimer.Cancel();
  // Bytes kept from before may hold a stale answer, and behind it this one's.
  if (Kept() != 0) Judge();
  if (m_phase == Phase::Awaiting && m_directReady) m_loop.OfferDirectWait(*this);
}

bool StreamClient::WaitDirect(DWORD ms) {
  if (m_phase != Phase::Awaiting || !m_directReady || ms < EventLoop::kDirectWaitMs || m_end == m_in.size()) {
    return false;
  }
  std::size_t received = 0;
  const int error = m_socket.Receive(m_in.data() + m_end, m_in.size() - m_end, received);
  if (error == WSAEWOULDBLOCK) return false;  // nothing within the direct wait
  if (Received(error, received)) Judge();
  return true;
}

void StreamClient::OnClosing() {
  m_phase = Phase::Idle;
  m_drainNext = false;
  m_discardLeft = 0;
  m_directReady = false;
  m_peerClosed = false;
  m_quietTimer.Cancel();
  DropKept();
}

void StreamClient::OnTimer() {
  switch (m_phase) {
    case Phase::Connecting:
      m_phase = Phase::Idle;
      FailConnect(WSAETIMEDOUT, true);
      return;
    case Phase::Discarding:
      // The rest of a bad reply did not come: the stream is out of step.
      m_phase = Phase::Idle;
      Fail(LinkFailure::BadReply, true);
      return;
    case Phase::HearingOut:
      EndHearing();  // talking on past the longest hearing
      return;
    case Phase::Awaiting:
    case Phase::Idle:
      break;
  }
  m_phase = Phase::Idle;
  Link::OnTimer();
}

void StreamClient::OnReady(bool readable, bool writable) {
  if (m_phase == Phase::Connecting) {
    if (!writable && !readable) return;
    if (const int error = m_socket.FinishConnect(net::Timeout::zero(), nullptr); error != 0) {
      m_phase = Phase::Idle;
      FailConnect(error, true);
      return;
    }
    OnConnected();
    return;
  }
  if (!readable || !ReceiveAvailable()) return;
  if (m_phase == Phase::Awaiting || m_phase == Phase::Discarding) Judge();
}

bool StreamClient::ReceiveAvailable() {
  for (;;) {
    if (m_end == m_in.size()) {
      if (m_begin == 0) {
        // Full: more than any reply may take. Between requests that is stale input; while
        // a reply is awaited it is a bad one.
        DropKept();
        if (m_phase == Phase::Awaiting) {
          m_phase = Phase::Idle;
          m_drainNext = true;
          Fail(LinkFailure::BadReply, !CountBadReply());
          return false;
        }
      } else {
        std::copy(m_in.begin() + static_cast<std::ptrdiff_t>(m_begin),
                  m_in.begin() + static_cast<std::ptrdiff_t>(m_end), m_in.begin());
        m_end -= m_begin;
        m_begin = 0;
      }
    }
    std::size_t received = 0;
    const int error = m_socket.Receive(m_in.data() + m_end, m_in.size() - m_end, received, net::ReceiveMode::NoWait);
    if (error == WSAEWOULDBLOCK) return true;
    if (!Received(error, received)) return false;
    // A full buffer is judged before anything more is received: it may hold a reply as long
    // as the receive capacity.
    if (m_end < m_in.size() || m_phase != Phase::Idle) return true;
  }
}

bool StreamClient::Received(int error, std::size_t received) {
  if (error != 0 || received == 0) {
    if (error == 0 && m_phase == Phase::Awaiting && Kept() != 0) {
      // What came before the close may be a whole reply that the close ends.
      m_peerClosed = true;
      Judge(Framer::End::PeerClosed);
      if (!m_peerClosed) return false;  // told, the link closed first
    }
    // A peer that closed, or a connection that failed, is given up at once.
    const bool awaited = m_phase != Phase::Idle;
    m_phase = Phase::Idle;
    if (awaited) {
      Fail(LinkFailure::Closed, true);
    } else {
      CloseSocket();
    }
    return false;
  }
  m_owner.OnRxFrame(std::span<const std::uint8_t>(m_in).subspan(m_end, received));
  m_end += received;
  if (m_phase == Phase::HearingOut) {
    DropKept();
    m_quietTimer.Arm(HearingMs(m_rules.hearOutTimeOuts));
    return true;
  }
  if (m_phase == Phase::Awaiting) {
    if (m_rules.restartTimeOutOnBytes) ArmReplyTimer();
    if (const std::uint32_t gap = m_framer.QuietGapMs(); gap != 0) m_quietTimer.Arm(gap);
  }
  if (m_phase == Phase::Idle) OfferUnsolicited();
  return true;
}

void StreamClient::OfferUnsolicited() {
  if (!m_owner.TakesUnsolicited()) return;
  while (m_phase == Phase::Idle && Kept() != 0) {
    const std::span<const std::uint8_t> kept(m_in.data() + m_begin, Kept());
    const Framer::Result framed = m_framer.Scan(kept);
    if (framed.status == Framer::Status::NeedMore) return;
    if (framed.status == Framer::Status::Frame && framed.length != 0) {
      m_owner.OnUnsolicited(kept.first(std::min(framed.length, kept.size())));
      Take(std::min(framed.length, Kept()));
    } else if (framed.status == Framer::Status::Skip && framed.length != 0) {
      Take(std::min(framed.length, Kept()));
    } else {
      DropKept();  // out of step: what follows cannot be cut
    }
  }
}

void StreamClient::Take(std::size_t count) {
  m_begin += count;
  if (m_begin == m_end) DropKept();
}

void StreamClient::OnQuiet() {
  if (m_phase == Phase::HearingOut) {
    EndHearing();
    return;
  }
  if (m_phase == Phase::Awaiting && Kept() != 0) Judge(Framer::End::QuietGap);
}

DWORD StreamClient::HearingMs(std::uint32_t timeOuts) const {
  const std::uint64_t ms = std::uint64_t{m_replyTimeoutMs} * timeOuts;
  return static_cast<DWORD>(std::min<std::uint64_t>(ms, std::numeric_limits<std::uint32_t>::max()));
}

bool StreamClient::HearOut() {
  if (m_rules.hearOutTimeOuts == 0) return false;
  DropKept();
  m_discardLeft = 0;
  m_phase = Phase::HearingOut;
  m_timer.Arm(HearingMs(m_rules.hearOutTimeOuts + 1));
  m_quietTimer.Arm(HearingMs(m_rules.hearOutTimeOuts));
  return true;
}

void StreamClient::EndHearing() {
  m_phase = Phase::Idle;
  m_quietTimer.Cancel();
  m_drainNext = true;
  Fail(LinkFailure::BadReply, TimeOutsClose());
}

void StreamClient::FailTry(LinkFailure why, bool close) {
  m_phase = Phase::Idle;
  m_drainNext = true;
  Fail(why, close || m_peerClosed);
}

void StreamClient::Judge(std::optional<Framer::End> end) {
  if (m_phase == Phase::Discarding) {
    const std::size_t dropped = std::min(m_discardLeft, Kept());
    Take(dropped);
    m_discardLeft -= dropped;
    if (m_discardLeft != 0) return;
    // Whatever follows a bad reply is stale too.
    m_phase = Phase::Idle;
    m_drainNext = true;
    Fail(LinkFailure::BadReply, false);
    return;
  }
  while (m_phase == Phase::Awaiting && Kept() != 0) {
    const std::span<const std::uint8_t> kept(m_in.data() + m_begin, Kept());
    Framer::Result framed = m_framer.Scan(kept);
    if (framed.status == Framer::Status::NeedMore && end) framed = m_framer.AtEnd(kept, *end);
    if (framed.status == Framer::Status::NeedMore) return;
    if (framed.status == Framer::Status::Frame && framed.length == 0) framed.status = Framer::Status::Bad;
    if (framed.status == Framer::Status::Skip) {
      if (framed.length == 0) return;
      Take(std::min(framed.length, Kept()));
      continue;
    }
    if (framed.status == Framer::Status::Bad) {
      if (!CountBadReply()) {
        m_phase = Phase::Idle;
        Fail(LinkFailure::BadReply, false);
        return;
      }
      if (HearOut()) return;
      if (framed.length > Kept()) {
        // Its rest is drained as it comes, within the reply time-out.
        m_discardLeft = framed.length - Kept();
        DropKept();
        m_phase = Phase::Discarding;
        return;
      }
      DropKept();
      FailTry(LinkFailure::BadReply, false);
      return;
    }
    const auto frame = kept.first(std::min(framed.length, kept.size()));
    const Matcher::Verdict verdict = JudgeFrame(frame);
    switch (verdict) {
      case Matcher::Verdict::Drop:
        Take(frame.size());
        continue;
      case Matcher::Verdict::Accept:
        Take(frame.size());
        m_phase = Phase::Idle;
        if (SettingUp()) {
          // A step the peer's close ended leaves no connection for the next frame.
          if (m_peerClosed) {
            FailTry(LinkFailure::Closed, true);
            return;
          }
          SetUpStepDone();  // what is kept is judged once the next frame went out
          return;
        }
        // Bytes beyond the reply are no answer to anything: dropped before the next request,
        // unless the owner takes them as unsolicited frames once it has the reply.
        if (m_owner.TakesUnsolicited() && !m_peerClosed) {
          Deliver(frame);
          OfferUnsolicited();
          return;
        }
        m_drainNext = Kept() != 0;
        // A reply the peer's close ended: the link is closed before the owner may ask again.
        // The frame's bytes stay where they are until the next receive.
        if (m_peerClosed) CloseSocket();
        Deliver(frame);
        return;
      case Matcher::Verdict::FailTry:
      case Matcher::Verdict::FailNoRetry:
      case Matcher::Verdict::FailClose: {
        Take(frame.size());
        const bool open = CountBadReply();
        if (open && verdict == Matcher::Verdict::FailTry && !SettingUp() && HearOut()) return;
        FailTry(verdict == Matcher::Verdict::FailNoRetry ? LinkFailure::NoRetry : LinkFailure::BadReply,
                !open || verdict == Matcher::Verdict::FailClose);
        return;
      }
    }
  }
}

}  // namespace nx::kit
