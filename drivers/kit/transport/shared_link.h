// One link that several devices of a channel share: devices that reach the same address and
// port (units behind one gateway), or that must all send from one fixed local port. Each
// device's requests wait their turn, one at a time in the order they came, and each outcome
// reaches the device that asked; the link follows each request's peer (link.h), so devices at
// other addresses behind one local port take the socket in turn.
//
//   kit::SharedLink<kit::StreamClient> gateway(loop, framer, matcher);
//   gateway.Request(unitOne, peer, frame, 1000);   // unitOne, unitTwo: each device's LinkOwner
//   gateway.Request(unitTwo, peer, frame, 1000);   // goes once unitOne's has its outcome
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/link.h"

namespace nx::kit {

// The queue of a shared link, whatever its kind.
class LinkQueue : private LinkOwner {
 public:
  LinkQueue(const LinkQueue&) = delete;
  LinkQueue& operator=(const LinkQueue&) = delete;

  // From any thread (off the loop's thread posted, never waiting): queued behind the requests
  // before it; the outcome reaches `device` on the loop's thread. False when the loop does not
  // run.
  bool Request(LinkOwner& device, const LinkPeer& peer, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs);
  // A send that awaits no reply (Link::Send), queued the same way.
  bool Send(LinkOwner& device, const LinkPeer& peer, std::span<const std::uint8_t> frame);
  // The device goes: its requests queued are dropped, and the outcome of one on the link is
  // told to nobody. Waits for the loop.
  void Forget(LinkOwner& device);
  // Requests waiting behind the one on the link, for tests.
  std::size_t Waiting() const { return m_queue.size(); }

 protected:
  LinkQueue(EventLoop& loop) : m_loop(loop) {}
  ~LinkQueue() = default;
  LinkOwner& AsOwner() { return *this; }
  void Attach(Link& link) { m_link = &link; }

 private:
  struct Queued {
    LinkOwner* device = nullptr;
    LinkPeer peer;
    std::vector<std::uint8_t> frame;
    DWORD replyTimeoutMs = 0;
    bool awaitReply = true;
  };

  bool Enqueue(Queued queued);
  void StartNext();
  // The device whose request was on the link (null when forgotten); the next one starts.
  LinkOwner* TakeCurrent();

  void OnReply(std::span<const std::uint8_t> frame) override;
  void OnNoReply(LinkFailure why) override;
  void OnSent() override;
  void OnTxFrame(std::span<const std::uint8_t> frame) override;
  void OnRxFrame(std::span<const std::uint8_t> frame) override;
  void OnBindError(int error) override;

  EventLoop& m_loop;
  Link* m_link = nullptr;
  std::deque<Queued> m_queue;      // on the loop's thread
  bool m_onLink = false;           // a request of the queue is on the link
  LinkOwner* m_current = nullptr;  // its device
};

template <class Kind>
class SharedLink final : public LinkQueue {
 public:
  template <class... Rules>
  SharedLink(EventLoop& loop, const Framer& framer, Matcher& matcher, const Rules&... rules)
      : LinkQueue(loop), m_link(loop, AsOwner(), framer, matcher, rules...) {
    Attach(m_link);
  }
  Kind& TheLink() { return m_link; }

 private:
  Kind m_link;
};

}  // namespace nx::kit
