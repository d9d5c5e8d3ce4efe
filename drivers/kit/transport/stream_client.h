// A device's TCP link (link.h) on a channel's event loop: a connect on demand within the
// connect time-out, the request sent with MSG_NOSIGNAL, the received bytes cut into frames by
// the framer and judged by the matcher: stale and duplicate replies are dropped, a bad one
// fails the try (its rest drained), or, where the rules say so, has the peer heard out until it
// falls silent; an oversized one is drained whole before the try fails. Bytes that come
// between requests are kept and judged with the next reply, so that a late answer is dropped
// as stale rather than taken for it. Noise the framer skips is dropped; a frame that ends with
// the input (the peer's close, a quiet gap) is cut when it ends, and a reply the peer's close
// ends is told before the link closes. An owner that takes unsolicited frames (link.h) is handed
// those that come between requests instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "drivers/kit/transport/link.h"

namespace nx::kit {

class StreamClient final : public Link {
 public:
  StreamClient(EventLoop& loop, LinkOwner& owner, const Framer& framer, Matcher& matcher, const LinkRules& rules = {});
  ~StreamClient();

  // Bytes received and not yet taken, for tests.
  std::size_t Kept() const { return m_end - m_begin; }

 private:
  enum class Phase : std::uint8_t { Idle, Connecting, Awaiting, Discarding, HearingOut };

  void OnReady(bool readable, bool writable) override;
  bool WaitDirect(DWORD ms) override;
  void OnOpened() override;
  void SendNow() override;
  void OnClosing() override;
  void OnTimer() override;

  void OnConnected();
  // Receives what the socket holds; false when the link closed.
  bool ReceiveAvailable();
  // Takes `received` bytes that came into the free room; false when the link closed.
  bool Received(int error, std::size_t received);
  // Cuts and judges what is kept; with `end`, a frame the end of the input closes as well.
  void Judge(std::optional<Framer::End> end = std::nullopt);
  // The outcome of a try that failed; the link closes first when asked or the peer closed.
  void FailTry(LinkFailure why, bool close);
  // The framer's quiet gap passed with no byte.
  void OnQuiet();
  // A bad reply: true when the rules have the peer heard out (what came is dropped), which
  // then ends the try once it falls silent (EndHearing).
  bool HearOut();
  void EndHearing();
  DWORD HearingMs(std::uint32_t timeOuts) const;
  // Between requests, for an owner that takes unsolicited frames: each whole frame kept is
  // handed over; bytes that cannot start a frame are dropped.
  void OfferUnsolicited();
  void Take(std::size_t count);
  void DropKept() { m_begin = m_end = 0; }

  Phase m_phase = Phase::Idle;
  bool m_drainNext = false;
  // The connected socket is in blocking mode with a receive time-out of the loop's direct
  // wait; every other receive and send says that it does not wait.
  bool m_directReady = false;
  std::size_t m_discardLeft = 0;
  // The peer closed while a reply was awaited: what is kept is judged, and an outcome closes
  // the link before it is told. Cleared as the link closes.
  bool m_peerClosed = false;
  LoopTimer m_quietTimer;
  std::vector<std::uint8_t> m_in;
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
};

}  // namespace nx::kit
