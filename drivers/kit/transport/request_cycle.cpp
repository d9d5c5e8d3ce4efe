#include "drivers/kit/transport/request_cycle.h"

#include "platform/win/clock.h"

namespace nx::kit {

void RequestCycleCore::Tick(std::uint32_t elapsedMs) {
  if (!m_hooks.OnTick()) return;
  if (m_counting && m_state != State::Idle) {
    const std::uint32_t counted = m_counting->Counted(elapsedMs);
    m_counted = m_counted > UINT32_MAX - counted ? UINT32_MAX : m_counted + counted;
  }
  switch (m_state) {
    case State::Idle:
      m_hooks.OnIdle();
      return;
    case State::Sent:
      if (m_timeoutMs != kTransportTimesOut && WaitRan(true)) EndAttempt();
      return;
    case State::Waiting:
      if (m_waitMs != 0 && !WaitRan(false)) return;
      if (!m_active) {
        m_state = State::Idle;
        return;
      }
      EndAttempt();
      return;
    case State::Processing:
      return;
  }
}

void RequestCycleCore::Begin(RequestAttempts attempts, std::uint32_t timeoutMs) {
  m_attempts = attempts;
  m_timeoutMs = timeoutMs;
  m_active = true;
}

void RequestCycleCore::Sent(bool sent) {
  if (!sent) {
    Wait(0);
    return;
  }
  m_state = State::Sent;
  if (m_timeoutMs == kTransportTimesOut) return;
  m_waitMs = m_timeoutMs;
  StartClock();
}

void RequestCycleCore::StartClock() {
  m_since = GetTickCount();
  m_counted = 0;
}

bool RequestCycleCore::WaitRan(bool timeOut) const {
  if (!m_counting) return nx::win::TickElapsed(GetTickCount(), m_since) >= m_waitMs;
  return timeOut ? m_counted > m_waitMs : m_counted >= m_waitMs;
}

void RequestCycleCore::RetryIn(std::uint32_t ms) {
  if (AwaitingReply()) Wait(ms);
}

void RequestCycleCore::Wait(std::uint32_t ms) {
  m_state = State::Waiting;
  m_waitMs = ms;
  if (ms != 0) StartClock();
}

void RequestCycleCore::AttemptTimedOut() {
  if (AwaitingReply()) EndAttempt();
}

void RequestCycleCore::FailNow() {
  if (!AwaitingReply()) return;
  Wait(0);
  m_hooks.OnAttemptsSpent();
}

// The same request again, or the client's outcome of a request that got no usable reply. A
// resend that does not go out leaves the cycle waiting: the next tick ends that attempt too.
void RequestCycleCore::EndAttempt() {
  Wait(0);
  if (m_attempts.Spend()) {
    m_resend.Resend();
  } else {
    m_hooks.OnAttemptsSpent();
  }
}

void RequestCycleCore::Continue() {
  if (!AwaitingReply()) return;
  m_state = State::Sent;
  if (m_timeoutMs == kTransportTimesOut) return;
  m_waitMs = m_timeoutMs;
  StartClock();
}

void RequestCycleCore::Finish() {
  m_active = false;
  m_state = State::Idle;
}

void RequestCycleCore::Abandon() {
  m_active = false;
  Wait(0);
}

bool RequestCycleCore::TakeReply() {
  if (!m_active || m_state != State::Sent) return false;
  m_state = State::Processing;
  return true;
}

void RequestCycleCore::ReplyTaken() {
  if (m_state == State::Idle) m_hooks.OnFinishedByReply();
}

}  // namespace nx::kit
