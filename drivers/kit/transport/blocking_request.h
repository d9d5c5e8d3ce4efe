// The request cycle of a request run inside a driver's own thread: a library call or a bounded
// synchronous exchange, one attempt after another until one ends the request. The cycle owns
// the attempts (the device's, read by the kit), each attempt's reply time-out on the tick
// source, the pause before the next attempt and the outcome of spent attempts; every wait it
// offers is bounded on the tick source and ends early on the thread's stop event.
//
// What an attempt does is the driver's: it sends (or calls the library), waits for its reply
// with AwaitReply, judges it, and says how the attempt ended.
//
// Threads: one cycle belongs to the thread that runs it; only the stop event is shared.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "drivers/kit/transport/request_attempts.h"

namespace nx::sync {
class WaitableObject;
}

namespace nx::kit {

class BlockingRequest {
 public:
  // How one attempt ended.
  struct AttemptEnd {
    enum class Kind : std::uint8_t {
      Finished,   // the request is done (completed or failed by the driver)
      NoReply,    // no usable reply: the attempt is used; the next goes after `pauseMs`
      Abandoned,  // the request ends without a retry (the transport refused it)
      Stopped,    // the stop event came during the attempt
    };
    Kind kind = Kind::Finished;
    std::uint32_t pauseMs = 0;

    static AttemptEnd Finished() { return {Kind::Finished}; }
    static AttemptEnd NoReply(std::uint32_t pauseMs = 0) { return {Kind::NoReply, pauseMs}; }
    static AttemptEnd Abandoned() { return {Kind::Abandoned}; }
    static AttemptEnd Stopped() { return {Kind::Stopped}; }
  };
  // How the request ended: an attempt's own end, or AttemptsSpent after the last NoReply.
  enum class Outcome : std::uint8_t { Finished, AttemptsSpent, Abandoned, Stopped };
  // How a wait ended.
  enum class Wake : std::uint8_t { Signalled, TimedOut, Stopped };

  using Attempt = std::function<AttemptEnd()>;

  // `stop`: the thread's stop event (set once, never reset while the thread runs); none (an
  // event the system could not make) never stops the cycle.
  explicit BlockingRequest(std::shared_ptr<nx::sync::WaitableObject> stop);

  // Runs `attempt` up to `attempts` times, each reply awaited `timeoutMs` of the tick; a stop
  // already set runs none.
  Outcome Run(RequestAttempts attempts, std::uint32_t timeoutMs, const Attempt& attempt);

  // Inside an attempt: waits for `reply` until the time-out has passed on the tick from now
  // (each exchange of an attempt that takes several has the whole time-out).
  Wake AwaitReply(const std::shared_ptr<nx::sync::WaitableObject>& reply);
  // A pause of `ms` on the tick; false when the stop event ended it.
  bool Pause(std::uint32_t ms);
  bool StopRequested() const;
  bool LastAttempt() const { return m_attempts.Last(); }

 private:
  Wake WaitOnTick(const std::shared_ptr<nx::sync::WaitableObject>& object, std::uint32_t ms) const;

  const std::shared_ptr<nx::sync::WaitableObject> m_stop;
  RequestAttempts m_attempts;
  std::uint32_t m_timeoutMs = 0;
};

}  // namespace nx::kit
