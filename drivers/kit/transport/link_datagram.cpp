// The datagram kinds' receive path (link.h): how the frames of a datagram answer the request
// or the set-up step in progress, for the client's own socket and a datagram node's alike.
#include <algorithm>
#include <cstddef>

#include "drivers/kit/transport/link.h"

namespace nx::kit {

void Link::TakeDatagram(std::span<const std::uint8_t> datagram) {
  if (m_rules.datagramFrames != DatagramFrames::One) {
    TakeDatagramFrames(datagram);
    return;
  }
  const Framer::Result framed = datagram.size() > m_rules.receiveCapacity
                                    ? Framer::Result{.status = Framer::Status::Bad}
                                    : m_framer.Scan(datagram);
  if (framed.status == Framer::Status::Bad) {
    Fail(LinkFailure::BadReply, !CountBadReply());
    return;
  }
  ConcludeDatagramFrame(JudgeFrame(datagram), datagram,
                        framed.status == Framer::Status::Frame && framed.length == datagram.size());
}

void Link::TakeDatagramFrames(std::span<const std::uint8_t> datagram) {
  const bool stream = m_rules.datagramFrames == DatagramFrames::Stream;
  if ((stream ? m_datagramKept.size() : 0) + datagram.size() > m_rules.receiveCapacity) {
    // More than any reply may take, with no frame in it.
    m_datagramKept.clear();
    Fail(LinkFailure::BadReply, !CountBadReply());
    return;
  }
  if (stream) m_datagramKept.insert(m_datagramKept.end(), datagram.begin(), datagram.end());
  const std::span<const std::uint8_t> bytes = stream ? std::span<const std::uint8_t>(m_datagramKept) : datagram;
  std::size_t taken = 0;
  // Once an outcome is told the owner may have sent its next request, which drops what is
  // kept: nothing of it is touched after that.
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
        m_datagramKept.erase(m_datagramKept.begin(), m_datagramKept.begin() + static_cast<std::ptrdiff_t>(taken));
        return;
      }
      // The datagram ends inside a frame.
      ConcludeDatagramFrame(JudgeFrame(rest), rest, false);
      return;
    }
    const std::span<const std::uint8_t> frame = rest.first(std::min(framed.length, rest.size()));
    const Matcher::Verdict verdict = JudgeFrame(frame);
    if (verdict != Matcher::Verdict::Drop) {
      ConcludeDatagramFrame(verdict, frame, true);
      return;
    }
    taken += frame.size();
  }
  if (stream) m_datagramKept.clear();
}

void Link::ConcludeDatagramFrame(Matcher::Verdict verdict, std::span<const std::uint8_t> frame, bool whole) {
  switch (verdict) {
    case Matcher::Verdict::Drop:
      return;
    case Matcher::Verdict::Accept:
      if (!whole) {
        m_badReplies.store(0);
        Fail(LinkFailure::Truncated, false);
        return;
      }
      if (m_settingUp) {
        SetUpStepDone();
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
