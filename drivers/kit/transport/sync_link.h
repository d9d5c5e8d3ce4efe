// A device's link driven by a thread of the driver's own, for protocols whose rules fix a
// thread per connection or per device: Request blocks the calling thread until the reply, or
// the news that none came, and returns it. The link is a StreamClient or a DatagramClient on a
// loop of its own that the calling thread drives (EventLoop::Drive), with the same connect,
// framing, matching, session and time-outs as on a channel's loop; every wait is bounded by
// the link's rules on the tick source (Link::RequestBoundMs) and ended by Interrupt from any
// other thread (the driver's stop), after which every request fails at once.
//
//   kit::SyncLink<kit::StreamClient> link(framer, matcher);     // on the driver's OwnedThread
//   const kit::SyncOutcome outcome = link.Request(peer, frame, 1000);
//   if (outcome.replied) Use(outcome.reply);
//
// One thread at a time calls Request, Send and Close; Interrupt may come from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>

#include "drivers/kit/transport/datagram_client.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/link.h"
#include "drivers/kit/transport/stream_client.h"

namespace nx::kit {

struct SyncOutcome {
  static SyncOutcome Failed(LinkFailure why) { return {false, why, {}}; }
  static SyncOutcome Replied(std::span<const std::uint8_t> reply) { return {true, LinkFailure::TimedOut, reply}; }

  bool replied = false;  // a reply, or a send that awaited none went out
  LinkFailure why = LinkFailure::TimedOut;
  std::span<const std::uint8_t> reply;  // valid until the next request
};

template <class Kind>
class SyncLink final : private LinkOwner {
 public:
  static LinkRules DefaultRules() { return std::is_same_v<Kind, DatagramClient> ? DatagramRules() : LinkRules{}; }

  // `watcher`, when given, is told the diagnostics copies and the bind failures, and takes the
  // frames that come between requests where it says so (link.h).
  SyncLink(const Framer& framer, Matcher& matcher, const LinkRules& rules = DefaultRules(),
           LinkOwner* watcher = nullptr)
      : m_watcher(watcher), m_link(m_loop, *this, framer, matcher, rules) {}

  SyncOutcome Request(const LinkPeer& peer, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs) {
    return Run([&] { return m_link.Request(peer, frame, replyTimeoutMs); }, replyTimeoutMs);
  }
  SyncOutcome Send(const LinkPeer& peer, std::span<const std::uint8_t> frame) {
    return Run([&] { return m_link.Send(peer, frame); }, 0);
  }
  // Waits `ms` on the tick with the link's timers running (periodic sends, the idle close):
  // the pause of a thread between two requests. False when interrupted.
  bool Idle(DWORD ms) {
    return IdleUntil(ms, [] { return false; });
  }
  // The same, ended early once `wake()` holds: it is asked before the wait and after each
  // round, and Wake from another thread ends the round under way.
  bool IdleUntil(DWORD ms, const std::function<bool()>& wake) {
    m_loop.Drive([] {}, wake, ms);
    return !m_loop.Interrupted();
  }
  // From any thread: an IdleUntil under way asks its `wake` again now.
  void Wake() {
    m_loop.Post([] {});
  }
  // Closes the link, the session released.
  void Close() { m_link.Close(); }
  void Interrupt() { m_loop.Interrupt(); }
  // Its rules, session and periodic sends (whose frames go while a request is driven).
  Kind& TheLink() { return m_link; }

 private:
  template <class Start>
  SyncOutcome Run(Start start, DWORD replyTimeoutMs) {
    m_outcome = SyncOutcome{};
    m_done = false;
    const bool done = m_loop.Drive(
        [&] {
          if (!start()) Told(SyncOutcome::Failed(LinkFailure::Busy));
        },
        [this] { return m_done; }, m_link.RequestBoundMs(replyTimeoutMs));
    if (!done) {
      // Interrupted or over its bound: nothing of this request is told after it.
      m_link.Close();
      m_outcome = SyncOutcome::Failed(m_loop.Interrupted() ? LinkFailure::Stopped : LinkFailure::TimedOut);
    }
    return m_outcome;
  }

  void Told(const SyncOutcome& outcome) {
    m_outcome = outcome;
    m_done = true;
  }
  void OnReply(std::span<const std::uint8_t> frame) override { Told(SyncOutcome::Replied(frame)); }
  void OnNoReply(LinkFailure why) override { Told(SyncOutcome::Failed(why)); }
  void OnSent() override { Told(SyncOutcome::Replied({})); }
  void OnTxFrame(std::span<const std::uint8_t> frame) override {
    if (m_watcher != nullptr) m_watcher->OnTxFrame(frame);
  }
  void OnRxFrame(std::span<const std::uint8_t> frame) override {
    if (m_watcher != nullptr) m_watcher->OnRxFrame(frame);
  }
  void OnBindError(int error) override {
    if (m_watcher != nullptr) m_watcher->OnBindError(error);
  }
  // The watcher takes the frames its peer sends of its own accord, when it says so.
  bool TakesUnsolicited() const override { return m_watcher != nullptr && m_watcher->TakesUnsolicited(); }
  void OnUnsolicited(std::span<const std::uint8_t> frame) override {
    if (m_watcher != nullptr) m_watcher->OnUnsolicited(frame);
  }

  LinkOwner* m_watcher;
  EventLoop m_loop;
  Kind m_link;
  SyncOutcome m_outcome;
  bool m_done = false;
};

using SyncStreamClient = SyncLink<StreamClient>;
using SyncDatagramClient = SyncLink<DatagramClient>;

}  // namespace nx::kit
