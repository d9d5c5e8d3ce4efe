// A channel object whose requests go out on links of the channel's event loop (a device's
// datagram or stream client, a protocol link, the channel's one link that follows each
// request's device), one exchange in flight for the channel at a time, under the kit's request
// cycle: on an idle tick the framework's requests are taken (up to `requestsPerTick` while each
// is served without traffic), an exchange starts with its device's attempts and goes out again
// for each attempt, a reply or a link's failure reaches the exchange in flight under the
// driver's channel table, and the next request is taken at once when a reply ends one.
//
// The driver gives what is protocol:
//   Serve           what a request of the framework becomes: Start an exchange on a link, or
//                   complete the request at once;
//   SendAttempt     the exchange's frame for this attempt (or step), sent on its link: whether
//                   it went out (it neither finishes nor starts an exchange);
//   JudgeReply      a reply to the exchange in flight: Finish it (and complete its requests),
//                   SendAgain for its next step, Continue, or end the attempt (RetryNow,
//                   TimeOutNow, RetryIn);
//   OnSpent         the exchange whose last attempt got no usable reply: fail its requests;
// and, where it has them, StartOwnWork (an exchange of its own before requests: a clock set, a
// batch that waited), TakesRequests (the framework's requests held back for now: a job that
// must end first, a list that is full), AfterRequests (when the requests taken started none),
// EveryTick and a link failure's own meaning (OnLinkFailure; by default the attempt ends).
//
// `Link` is the driver's link to one device, or the channel's one link: made on its first use
// (LinkOf(key)) as Link(EventLoop&, CChannel*, LinkHandlers) and closed when the channel goes;
// its outcomes count only for the exchange in flight on it (a late reply on another device's
// link is dropped). `Exchange` is what one request needs across its attempts; its
// `ReleaseRequests()` gives the framework's requests it holds back should the channel go while
// it is in flight.
//
// Threads: every call runs under the driver's channel table (the tick's, and the links'
// outcomes). JudgeReply and OnLinkFailure run on the loop's thread, inside the link's own
// outcome, so they may read what the link's framer and matcher kept of the frames they judged
// (a matcher's last verdict, the request as it went). The destructor closes the links and stops
// the loop, so it runs outside the table's lock, as the table deletes.
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/request_cycle.h"
#include "drivers/vallib_3/services.h"

namespace nx::kit {

template <typename Exchange>
concept ChannelExchange = std::movable<Exchange> && requires(Exchange& exchange) {
  exchange.ReleaseRequests();
};

template <typename Link>
concept ChannelLink = requires(Link& link, EventLoop& loop, CChannel* channel, LinkHandlers handlers) {
  Link(loop, channel, std::move(handlers));
  link.Close();
};

// The fixed rules of a driver's link channel.
struct LinkChannelRules {
  // Requests taken in one idle tick while none starts an exchange.
  int requestsPerTick = 64;
  // Time-outs and pauses counted from the ticks' elapsed time instead of read on the tick
  // source (TickCounting); none: read on the tick source.
  std::optional<TickCounting> counting;
};

template <ChannelExchange Exchange, ChannelLink Link>
class LinkChannel : public ChannelObject,
                    private RequestCycleClient<std::span<const std::uint8_t>>,
                    private RequestResend {
 public:
  void Tick(DWORD elapsedMs) { m_cycle.Tick(elapsedMs); }

 protected:
  using Rules = LinkChannelRules;

  explicit LinkChannel(ChannelSlot slot, const Rules& rules = {})
      : ChannelObject(std::move(slot)), m_rules(rules), m_cycle(*this, *this, rules.counting) {
    m_loop.Start();
  }
  ~LinkChannel() override {
    for (auto& [key, link] : m_links) link->Close();
    m_loop.Stop();
    if (m_exchange) m_exchange->ReleaseRequests();
  }

  // ---- what the driver gives ----
  virtual void Serve(CScanTag& record) = 0;
  virtual bool SendAttempt(Exchange& exchange, Link& link) = 0;
  virtual void JudgeReply(std::span<const std::uint8_t> frame) = 0;
  virtual void OnSpent(Exchange done) = 0;
  // Before requests are taken: true when it started an exchange of the driver's own.
  virtual bool StartOwnWork() { return false; }
  // Before each request of the framework is taken: false takes none more for now.
  virtual bool TakesRequests() { return true; }
  // The requests taken (none, or all served at once) started no exchange.
  virtual void AfterRequests() {}
  // First on every tick; false: nothing more this tick.
  virtual bool EveryTick() { return true; }
  // The exchange's link failed to bring a reply; by default the attempt ends.
  virtual void OnLinkFailure(LinkFailure /*why*/, Link& /*link*/) { RetryNow(); }

  // ---- what the kit gives ----
  // The link of `key` (a device's number, or 0 for the channel's one link), made at first use.
  Link& LinkOf(int key) {
    std::unique_ptr<Link>& link = m_links[key];
    if (link == nullptr) {
      link = std::make_unique<Link>(m_loop, Channel(), HandlersFor(key));
    }
    return *link;
  }
  // Every link made so far, with its key.
  const std::map<int, std::unique_ptr<Link>>& Links() const { return m_links; }
  EventLoop& Loop() { return m_loop; }

  // The exchange goes out on the link of `linkKey` with the device's attempts, each reply awaited
  // `timeoutMs` on the tick (kTransportTimesOut: the link times out and says so).
  void Start(Exchange exchange, CDevice& device, int linkKey,
             std::uint32_t timeoutMs = RequestCycleCore::kTransportTimesOut) {
    Start(std::move(exchange), RequestAttempts::Of(device), linkKey, timeoutMs);
  }
  void Start(Exchange exchange, RequestAttempts attempts, int linkKey,
             std::uint32_t timeoutMs = RequestCycleCore::kTransportTimesOut) {
    m_exchange = std::move(exchange);
    m_linkKey = linkKey;
    m_cycle.Begin(attempts, timeoutMs);
    Resend();
  }
  bool Busy() const { return m_exchange.has_value(); }
  Exchange& Current() { return *m_exchange; }
  // Ends the exchange in flight and hands it back: the cycle is idle.
  Exchange Finish() {
    Exchange done = std::move(*m_exchange);
    m_exchange.reset();
    m_cycle.Finish();
    return done;
  }
  // The exchange in flight ends without a retry; the next request goes from the next tick.
  Exchange Abandon() {
    Exchange done = std::move(*m_exchange);
    m_exchange.reset();
    m_cycle.Abandon();
    return done;
  }
  // The exchange's next step (or the same frame again) goes now, its reply awaited anew.
  void SendAgain() { Resend(); }
  // The attempt ended without a usable reply, now: the next goes, or the attempts are spent.
  void RetryNow() { m_cycle.AttemptTimedOut(); }
  // The attempt ends at the next tick, or once `ms` have passed.
  void TimeOutNow() { m_cycle.TimeOutNow(); }
  void RetryIn(std::uint32_t ms) { m_cycle.RetryIn(ms); }
  // The reply was a step of the exchange: its time-out starts again, no attempt spent.
  void Continue() { m_cycle.Continue(); }
  bool LastAttempt() const { return m_cycle.LastAttempt(); }

 private:
  LinkHandlers HandlersFor(int key) {
    auto reply = InSlot(&LinkChannel::OnLinkReply);
    auto failure = InSlot(&LinkChannel::OnLinkFailed);
    return {.reply = [reply, key](std::span<const std::uint8_t> frame) { reply(key, frame); },
            .failure = [failure, key](LinkFailure why) { failure(key, why); }};
  }
  bool InFlightOn(int key) const { return m_exchange && m_linkKey == key; }
  void OnLinkReply(int key, std::span<const std::uint8_t> frame) {
    if (InFlightOn(key)) m_cycle.Reply(frame);
  }
  void OnLinkFailed(int key, LinkFailure why) {
    if (InFlightOn(key)) OnLinkFailure(why, *m_links[key]);
  }

  // The cycle's hooks.
  bool OnTick() override { return EveryTick(); }
  void OnIdle() override {
    if (StartOwnWork()) return;
    for (int taken = 0; taken < m_rules.requestsPerTick && !m_exchange && TakesRequests(); ++taken) {
      CScanTag* record = FwGetNextRequest(Context(), 0);
      if (record == nullptr) break;
      Serve(*record);
    }
    if (!m_exchange) AfterRequests();
  }
  void OnFinishedByReply() override { OnIdle(); }
  void OnAttemptsSpent() override { OnSpent(Finish()); }
  void OnReply(std::span<const std::uint8_t> frame) override { JudgeReply(frame); }
  void Resend() override {
    const bool sent = SendAttempt(*m_exchange, LinkOf(m_linkKey));
    m_cycle.Sent(sent);
  }

  const Rules m_rules;
  EventLoop m_loop;
  std::map<int, std::unique_ptr<Link>> m_links;
  RequestCycle<std::span<const std::uint8_t>> m_cycle;
  std::optional<Exchange> m_exchange;
  int m_linkKey = 0;
};

}  // namespace nx::kit
