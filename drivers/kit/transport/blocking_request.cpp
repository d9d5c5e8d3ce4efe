/*
 * Repeats a driver's attempt until it ends the request, the attempts are spent or the stop event
 * is set. Run keeps the attempts and the time-out in members, which AwaitReply and LastAttempt
 * read from inside the attempt. The waits all go through WaitOnTick, which watches the stop event
 * with or without a reply object.
 */
#include "drivers/kit/transport/blocking_request.h"

#include <array>

#include "platform/sync/event.h"
#include "platform/sync/wait.h"
#include "platform/sync/waitable.h"

namespace nx::kit {

// Without a stop event an unset one of its own takes its place, so the waits have an object at
// index 0.
BlockingRequest::BlockingRequest(std::shared_ptr<nx::sync::WaitableObject> stop)
    : m_stop(stop != nullptr ? std::move(stop)
                             : std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::ManualReset, false)) {}

BlockingRequest::Outcome BlockingRequest::Run(RequestAttempts attempts, std::uint32_t timeoutMs,
                                              const Attempt& attempt) {
  m_attempts = attempts;
  m_timeoutMs = timeoutMs;
  for (;;) {
    if (StopRequested()) return Outcome::Stopped;
    const AttemptEnd end = attempt();
    switch (end.kind) {
      case AttemptEnd::Kind::Finished:
        return Outcome::Finished;
      case AttemptEnd::Kind::Abandoned:
        return Outcome::Abandoned;
      case AttemptEnd::Kind::Stopped:
        return Outcome::Stopped;
      case AttemptEnd::Kind::NoReply:
        break;
    }
    // Spent before the pause, so the last NoReply returns at once instead of waiting for an
    // attempt that will not come.
    if (!m_attempts.Spend()) return Outcome::AttemptsSpent;
    if (end.pauseMs != 0 && !Pause(end.pauseMs)) return Outcome::Stopped;
  }
}

BlockingRequest::Wake BlockingRequest::AwaitReply(const std::shared_ptr<nx::sync::WaitableObject>& reply) {
  return WaitOnTick(reply, m_timeoutMs);
}

bool BlockingRequest::Pause(std::uint32_t ms) { return WaitOnTick(nullptr, ms) != Wake::Stopped; }

bool BlockingRequest::StopRequested() const { return WaitOnTick(nullptr, 0) == Wake::Stopped; }

BlockingRequest::Wake BlockingRequest::WaitOnTick(const std::shared_ptr<nx::sync::WaitableObject>& object,
                                                  std::uint32_t ms) const {
  const std::array<std::shared_ptr<nx::sync::WaitableObject>, 2> objects{m_stop, object};
  // Without a reply object the span covers the stop event alone, and the null entry is not handed
  // to the wait.
  const std::size_t count = object != nullptr ? 2 : 1;
  const DWORD woken = nx::sync::WaitForObjectsOnTick(std::span(objects).first(count), false, ms);
  if (woken == WAIT_OBJECT_0) return Wake::Stopped;
  // Any result other than the two indexes, a failed wait included, counts as TimedOut.
  return woken == WAIT_OBJECT_0 + 1 ? Wake::Signalled : Wake::TimedOut;
}

}  // namespace nx::kit
