// The request cycle of a channel whose transport is not a serial line: a stream or datagram
// socket on an event loop, or a library that sends and times out on its own. One request is in
// flight at a time; the cycle owns its attempts (the device's, read by the kit), the reply
// time-out on the tick source, a bad reply that ends the attempt now ("time out now"), a pause
// before the next attempt ("retry in N ms"), the outcome of spent attempts, and the next
// request taken at once when a reply ends one.
//
// What is protocol stays with the driver, behind its `RequestCycleClient` (where requests come
// from, how a reply is judged and completed); what is transport, behind its `RequestResend`
// (how the request in flight goes out again).
//
// Time: the cycle reads its time-outs and pauses on the tick source, or, built with
// `TickCounting`, counts them from the ticks' elapsed milliseconds, where a stalled tick counts
// for little (a channel that polls a library every tick, as the serial line does).
//
// Threads: the cycle has no lock of its own. Its owner serialises every call (the driver's
// channel table, or a lock it holds around Tick and the transport's replies); hooks run inside
// those calls.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/kit/transport/request_attempts.h"

class CDevice;

namespace nx::kit {

// The driver's side of the cycle, whatever its replies are.
class RequestCycleHooks {
 public:
  // First thing on every tick; false: the cycle does nothing more this tick.
  virtual bool OnTick() { return true; }
  // A tick found the cycle idle: take requests, serve them, Begin and send one, or do other work.
  virtual void OnIdle() = 0;
  // A reply ended the request (Finish) and the cycle is idle: the next request may go at once.
  virtual void OnFinishedByReply() = 0;
  // The last attempt got no usable reply: complete the request as failed and Finish.
  virtual void OnAttemptsSpent() = 0;

 protected:
  ~RequestCycleHooks() = default;
};

template <typename ReplyType>
class RequestCycleClient : public RequestCycleHooks {
 public:
  // A reply to the request in flight: Finish, send the request's next step (Sent), go on
  // awaiting the next step's reply (Continue), end the attempt (TimeOutNow, RetryIn), or
  // Abandon.
  virtual void OnReply(ReplyType reply) = 0;

 protected:
  ~RequestCycleClient() = default;
};

// The transport's side: sends the request in flight again for its next attempt and tells the
// cycle whether it went out (`RequestCycleCore::Sent`), or ends the request (Finish).
class RequestResend {
 public:
  virtual void Resend() = 0;

 protected:
  ~RequestResend() = default;
};

// Time counted in ticks: each tick adds its elapsed milliseconds, but a tick longer than
// `stalledTickMs` (a stalled timer) counts as `stalledTickCountsMs`. A time-out passes once the
// counted time exceeds it, a pause once the counted time reaches it, as on the serial line.
struct TickCounting {
  std::uint32_t stalledTickMs = 100;
  std::uint32_t stalledTickCountsMs = 10;

  std::uint32_t Counted(std::uint32_t elapsedMs) const {
    return elapsedMs > stalledTickMs ? stalledTickCountsMs : elapsedMs;
  }
};

// The cycle without its reply type (request_cycle.cpp).
class RequestCycleCore {
 public:
  // A time-out of none: the transport times replies out and tells the cycle.
  static constexpr std::uint32_t kTransportTimesOut = 0;

  // Without `counting` the cycle reads the tick source; with it, it counts the ticks' time.
  RequestCycleCore(RequestCycleHooks& hooks, RequestResend& resend, std::optional<TickCounting> counting = {})
      : m_hooks(hooks), m_resend(resend), m_counting(counting) {}
  RequestCycleCore(const RequestCycleCore&) = delete;
  RequestCycleCore& operator=(const RequestCycleCore&) = delete;

  // `elapsedMs`: the tick's elapsed milliseconds, which only a cycle counting in ticks adds up.
  void Tick(std::uint32_t elapsedMs = 0);

  // A request starts with the device's attempts; `timeoutMs` of the tick source for each reply.
  void Begin(CDevice& device, std::uint32_t timeoutMs = kTransportTimesOut) {
    Begin(RequestAttempts::Of(device), timeoutMs);
  }
  void Begin(RequestAttempts attempts, std::uint32_t timeoutMs = kTransportTimesOut);
  // The request (or its next step) went out: its reply is awaited, the time-out runs from now.
  // One that could not go out counts as an attempt without a reply, ended at the next tick.
  void Sent(bool sent);
  // A bad reply or a lost link: the attempt ends at the next tick, as if it had timed out.
  void TimeOutNow() { RetryIn(0); }
  // The attempt ends; the next goes (or the request fails) once `ms` have passed on the tick.
  // Both do nothing unless a reply is awaited (or being judged).
  void RetryIn(std::uint32_t ms);
  // The attempt ended without a usable reply, now (the transport's own time-out passed, or a
  // reply the client judges to use an attempt): the next attempt goes now, or the attempts
  // are spent.
  void AttemptTimedOut();
  // The attempt ended in a way that no retry mends (a peer that refuses the connection): the
  // request fails now, its remaining attempts dropped. Does nothing unless a reply is awaited.
  void FailNow();
  // The reply was one step of a request that goes on without a frame sent for it (a segment
  // taken while more come): the reply's time-out starts again and no attempt is spent. Does
  // nothing unless a reply is awaited (or being judged).
  void Continue();
  // The request ended: the cycle is idle.
  void Finish();
  // The request ended without a retry; the cycle is idle from the next tick.
  void Abandon();

  bool Idle() const { return m_state == State::Idle; }
  // A request is in progress (from Begin to Finish or Abandon).
  bool Active() const { return m_active; }
  bool LastAttempt() const { return m_attempts.Last(); }

 protected:
  ~RequestCycleCore() = default;
  // A reply came: true when it answers the request in flight, which the client then judges.
  bool TakeReply();
  // After the client judged a reply: the next request at once when it ended the request.
  void ReplyTaken();

 private:
  enum class State { Idle, Sent, Processing, Waiting };

  bool AwaitingReply() const { return m_active && (m_state == State::Sent || m_state == State::Processing); }
  void Wait(std::uint32_t ms);
  void StartClock();
  // Whether the wait begun at Sent or Wait has run its `m_waitMs`: the reply's time-out
  // (`timeOut`) or a pause.
  bool WaitRan(bool timeOut) const;
  void EndAttempt();

  RequestCycleHooks& m_hooks;
  RequestResend& m_resend;
  State m_state = State::Idle;
  bool m_active = false;
  RequestAttempts m_attempts;
  std::uint32_t m_timeoutMs = kTransportTimesOut;
  std::uint32_t m_waitMs = 0;  // the time-out while Sent, the pause while Waiting
  std::uint32_t m_since = 0;   // the tick the wait started at
  const std::optional<TickCounting> m_counting;
  std::uint32_t m_counted = 0;  // counting in ticks: the time counted since the wait started
};

template <typename ReplyType>
class RequestCycle final : public RequestCycleCore {
 public:
  RequestCycle(RequestCycleClient<ReplyType>& client, RequestResend& resend, std::optional<TickCounting> counting = {})
      : RequestCycleCore(client, resend, counting), m_client(client) {}

  // A reply from the transport; one that answers nothing in flight is dropped (false).
  bool Reply(ReplyType reply) {
    if (!TakeReply()) return false;
    m_client.OnReply(reply);
    ReplyTaken();
    return true;
  }

 private:
  RequestCycleClient<ReplyType>& m_client;
};

}  // namespace nx::kit
