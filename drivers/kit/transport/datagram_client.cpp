#include "drivers/kit/transport/datagram_client.h"

#include <algorithm>
#include <span>

#include "platform/net/socket_errors.h"

namespace nx::kit {

LinkRules DatagramRules() {
  LinkRules rules;
  rules.drainBeforeSend = true;
  return rules;
}

DatagramClient::DatagramClient(EventLoop& loop, LinkOwner& owner, const Framer& framer, Matcher& matcher,
                               const LinkRules& rules)
    // One byte more than a reply may take, so that an oversized datagram shows.
    : Link(loop, owner, framer, matcher, rules, net::Protocol::Udp), m_datagram(rules.receiveCapacity + 1) {}

DatagramClient::~DatagramClient() { Close(); }

void DatagramClient::OnOpened() {
  // A datagram socket's connect only sets its peer.
  if (m_socket.Connect(m_peer.remote, net::Timeout::zero(), nullptr) != 0) {
    Fail(LinkFailure::ConnectFailed, true);
    return;
  }
  m_connected.store(true);
  SendNow();
}

void DatagramClient::SendNow() {
  if (m_rules.drainBeforeSend) DrainSocket();
  m_kept.clear();
  if (!Sent(m_request)) {
    Fail(LinkFailure::SendFailed, true);
    return;
  }
  ArmReplyTimer();
}

void DatagramClient::OnReady(bool readable, bool) {
  while (readable && m_socket.IsOpen()) {
    std::size_t received = 0;
    const int error = m_socket.Receive(m_datagram.data(), m_datagram.size(), received, net::ReceiveMode::NoWait);
    if (error == WSAEWOULDBLOCK) return;
    if (error == WSAEMSGSIZE)
      received = m_datagram.size();  // oversized: judged as it is, and found bad
    else if (error != 0) {
      // A refused datagram (the device's port is closed) or a failed socket.
      Fail(LinkFailure::Closed, true);
      return;
    }
    const std::span<const std::uint8_t> datagram(m_datagram.data(), received);
    m_owner.OnRxFrame(datagram);
    // Datagrams between requests are stale; the next request drains them in any case.
    if (Outstanding() && !m_delaying) {
      if (m_rules.datagramFrames == DatagramFrames::One) {
        JudgeDatagram(datagram);
      } else {
        JudgeFrames(datagram);
      }
    }
  }
}

void DatagramClient::JudgeDatagram(std::span<const std::uint8_t> datagram) {
  const Framer::Result framed = datagram.size() > m_rules.receiveCapacity
                                    ? Framer::Result{.status = Framer::Status::Bad}
                                    : m_framer.Scan(datagram);
  if (framed.status == Framer::Status::Bad) {
    Fail(LinkFailure::BadReply, !CountBadReply());
    return;
  }
  Conclude(m_matcher.Judge(datagram), datagram,
           framed.status == Framer::Status::Frame && framed.length == datagram.size());
}

void DatagramClient::JudgeFrames(std::span<const std::uint8_t> datagram) {
  const bool stream = m_rules.datagramFrames == DatagramFrames::Stream;
  if ((stream ? m_kept.size() : 0) + datagram.size() > m_rules.receiveCapacity) {
    // More than any reply may take, with no frame in it.
    m_kept.clear();
    Fail(LinkFailure::BadReply, !CountBadReply());
    return;
  }
  if (stream) m_kept.insert(m_kept.end(), datagram.begin(), datagram.end());
  const std::span<const std::uint8_t> bytes = stream ? std::span<const std::uint8_t>(m_kept) : datagram;
  std::size_t taken = 0;
  // Once an outcome is told the owner may have sent its next request, which clears m_kept:
  // nothing of it is touched after that.
  while (taken < bytes.size()) {
    const std::span<const std::uint8_t> rest = bytes.subspan(taken);
    const Framer::Result framed = m_framer.Scan(rest);
    if (framed.status == Framer::Status::Skip && framed.length != 0) {
      taken += std::min(framed.length, rest.size());
      continue;
    }
    if (framed.status == Framer::Status::Bad || (framed.status == Framer::Status::Frame && framed.length == 0)) {
      Fail(LinkFailure::BadReply, !CountBadReply());
      return;
    }
    if (framed.status != Framer::Status::Frame) {
      if (stream) {
        // The rest of the frame comes in the next datagrams.
        m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(taken));
        return;
      }
      // The datagram ends inside a frame.
      Conclude(m_matcher.Judge(rest), rest, false);
      return;
    }
    const std::span<const std::uint8_t> frame = rest.first(std::min(framed.length, rest.size()));
    const Matcher::Verdict verdict = m_matcher.Judge(frame);
    if (verdict != Matcher::Verdict::Drop) {
      Conclude(verdict, frame, true);
      return;
    }
    taken += frame.size();
  }
  if (stream) m_kept.clear();
}

void DatagramClient::Conclude(Matcher::Verdict verdict, std::span<const std::uint8_t> frame, bool whole) {
  switch (verdict) {
    case Matcher::Verdict::Drop:
      return;
    case Matcher::Verdict::Accept:
      if (!whole) {
        m_badReplies.store(0);
        Fail(LinkFailure::Truncated, false);
        return;
      }
      Deliver(frame);
      return;
    case Matcher::Verdict::FailTry:
      Fail(LinkFailure::BadReply, !CountBadReply());
      return;
    case Matcher::Verdict::FailNoRetry:
      Fail(LinkFailure::NoRetry, !CountBadReply());
      return;
    case Matcher::Verdict::FailClose:
      CountBadReply();
      Fail(LinkFailure::BadReply, true);
      return;
  }
}

}  // namespace nx::kit
