// One device's endpoint of the Ethernet drivers on its channel's event loop: the kit's datagram
// or stream client with the protocol's framer and matcher, one exchange at a time, its attempts
// on the kit's request cycle. Each attempt's frame is the protocol's (with a number of its own);
// the link times each reply out. A reply the matcher accepted ends the exchange or, when the
// protocol finds it unusable, the attempt; a link's failure ends the attempt, or the exchange
// at once where the protocol says so (no connect, bind or send); spent attempts, or a frame
// that could not go, end it with the protocol's outcome of an exchange without a usable reply.
// Where the protocol makes a heartbeat, the endpoint sends it now and every interval with no
// reply read, and to the new peer once the peer changes.
//
// What is the protocol's comes as `Protocol`, made once per endpoint and never copied (its
// matcher may hold on to its own parts):
//   using Exchange = ...;  // what one exchange needs: `attempts` and `timeoutMs`, and its own
//   using Outcome = ...;   // what the owner's handler is told
//   using Client = kit::DatagramClient or kit::StreamClient;
//   static kit::LinkRules Rules(DWORD connectTimeoutMs);
//   SomeFramer framer;
//   SomeMatcher matcher;
//   void Begin(const Exchange&);                                  // the exchange starts
//   std::vector<std::uint8_t> Frame(const Exchange&);             // an attempt's; empty: none
//   std::optional<Outcome> Reply(const Exchange&, std::span<const std::uint8_t> frame);
//                                                                 // none: the attempt failed
//   bool EndsAtOnce(kit::LinkFailure why);                        // the exchange, not the attempt
//   Outcome Failed();                                             // no usable reply came
//   std::vector<std::uint8_t> Heartbeat();                        // optional: the next heartbeat
//
// Threads: Submit, Reconfigure and StartHeartbeat come from any thread and are posted to the
// loop, where the cycle, the protocol and the link's outcomes run; the outcome reaches the
// owner's handler on the loop's thread, which may submit the next exchange. The destructor
// waits for the loop (never under a lock the handlers take).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/link.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/kit/transport/request_cycle.h"
#include "platform/win/types.h"

namespace nx::adkoyo {

// Where an endpoint's outcome and diagnostics go, on the loop's thread.
template <typename Outcome>
struct EndpointHandlers {
  std::function<void(const Outcome& outcome)> done = {};
  std::function<void()> bindFailed = {};  // told once until a bind succeeds
  std::function<void(std::span<const std::uint8_t> frame)> sent = {};
  std::function<void(std::span<const std::uint8_t> datagram)> received = {};
};

template <typename Protocol>
class RequestEndpoint final : private kit::RequestCycleClient<std::span<const std::uint8_t>>,
                              private kit::RequestResend {
 public:
  using Exchange = typename Protocol::Exchange;
  using Outcome = typename Protocol::Outcome;
  using Handlers = EndpointHandlers<Outcome>;

  RequestEndpoint(kit::EventLoop& loop, Handlers handlers)
      : m_loop(loop),
        m_handlers(std::move(handlers)),
        m_owner(*this),
        m_link(loop, m_owner, m_protocol.framer, m_protocol.matcher,
               Protocol::Rules(kit::LinkRules{}.connectTimeoutMs)),
        m_cycle(*this, *this) {}
  ~RequestEndpoint() { m_link.Close(); }
  RequestEndpoint(const RequestEndpoint&) = delete;
  RequestEndpoint& operator=(const RequestEndpoint&) = delete;

  // The device's address, port and adapter and the connect time-out; a change of peer closes
  // the socket, which opens again for the next exchange.
  void Reconfigure(const kit::LinkPeer& peer, DWORD connectTimeoutMs) {
    m_loop.Post([this, peer, connectTimeoutMs] {
      const bool changed = !(peer == m_peer);
      if (changed) m_link.CloseSoon();
      m_peer = peer;
      m_link.SetRules(Protocol::Rules(connectTimeoutMs));
      if (changed && m_heartbeatMs != 0) Beat();
    });
  }

  // Starts the exchange; false while one is under way.
  bool Submit(Exchange exchange) {
    if (m_busy.exchange(true)) return false;
    const bool posted = m_loop.Post([this, exchange = std::move(exchange)]() mutable {
      m_protocol.Begin(exchange);
      m_exchange = std::move(exchange);
      m_cycle.Begin(kit::RequestAttempts(m_exchange->attempts));
      Resend();
    });
    if (!posted) m_busy = false;
    return posted;
  }

  // Sends one heartbeat now and again every `intervalMs` (0: once), with no reply read; a
  // changed peer gets the same frame from then on.
  void StartHeartbeat(DWORD intervalMs) requires requires(Protocol& protocol) { protocol.Heartbeat(); }
  {
    m_loop.Post([this, intervalMs] {
      m_heartbeatMs = intervalMs;
      m_heartbeat = m_protocol.Heartbeat();
      Beat();
    });
  }

 private:
  // The link's hooks, apart from the cycle's (both have a reply).
  class Owner final : public kit::LinkOwner {
   public:
    explicit Owner(RequestEndpoint& endpoint) : m_endpoint(endpoint) {}
    void OnReply(std::span<const std::uint8_t> frame) override { m_endpoint.m_cycle.Reply(frame); }
    void OnNoReply(kit::LinkFailure why) override { m_endpoint.OnNoReply(why); }
    void OnTxFrame(std::span<const std::uint8_t> frame) override {
      if (m_endpoint.m_handlers.sent) m_endpoint.m_handlers.sent(frame);
    }
    void OnRxFrame(std::span<const std::uint8_t> datagram) override {
      if (m_endpoint.m_handlers.received) m_endpoint.m_handlers.received(datagram);
    }
    void OnBindFailed() override {
      if (m_endpoint.m_handlers.bindFailed) m_endpoint.m_handlers.bindFailed();
    }

   private:
    RequestEndpoint& m_endpoint;
  };

  // The cycle's hooks: the link times replies out, so no tick drives it.
  void OnIdle() override {}
  void OnFinishedByReply() override {}
  void OnAttemptsSpent() override { End(m_protocol.Failed()); }
  void OnReply(std::span<const std::uint8_t> frame) override {
    std::optional<Outcome> outcome = m_protocol.Reply(*m_exchange, frame);
    if (outcome) {
      End(std::move(*outcome));
    } else {
      m_cycle.AttemptTimedOut();
    }
  }
  void Resend() override {
    m_frame = m_protocol.Frame(*m_exchange);
    if (m_frame.empty() || !m_link.Request(m_peer, m_frame, m_exchange->timeoutMs)) {
      End(m_protocol.Failed());
      return;
    }
    m_cycle.Sent(true);
  }

  void OnNoReply(kit::LinkFailure why) {
    if (!m_exchange) return;
    if (m_protocol.EndsAtOnce(why)) {
      End(m_protocol.Failed());
      return;
    }
    m_cycle.AttemptTimedOut();
  }

  void End(const Outcome& outcome) {
    m_exchange.reset();
    m_cycle.Finish();
    m_busy = false;  // the handler may submit the next exchange
    m_handlers.done(outcome);
  }

  // The cached frame now and, with an interval, again every interval to the present peer (0
  // ends the repeats of an earlier interval).
  void Beat() {
    m_link.Send(m_peer, m_heartbeat);
    m_link.SetPeriodic(m_peer, m_heartbeatMs,
                       [cached = m_heartbeat](std::vector<std::uint8_t>& frame) { frame = cached; });
  }

  std::atomic<bool> m_busy{false};
  kit::EventLoop& m_loop;
  const Handlers m_handlers;
  Protocol m_protocol;
  Owner m_owner;
  typename Protocol::Client m_link;
  // The loop's.
  kit::LinkPeer m_peer;
  std::optional<Exchange> m_exchange;
  std::vector<std::uint8_t> m_frame;
  DWORD m_heartbeatMs = 0;
  std::vector<std::uint8_t> m_heartbeat;  // the cached heartbeat frame
  kit::RequestCycle<std::span<const std::uint8_t>> m_cycle;
};

}  // namespace nx::adkoyo
