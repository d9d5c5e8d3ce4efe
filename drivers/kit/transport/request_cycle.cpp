#include "drivers/kit/transport/request_cycle.h"

#include "platform/win/clock.h"

namespace nx::kit {
namespace {

bool Passed(std::uint32_t since, std::uint32_t ms) { return nx::win::TickElapsed(GetTickCount(), since) >= ms; }

}  // namespace

void RequestCycleCore::Tick() {
  if (!m_hooks.OnTick()) return;
  switch (m_state) {
    case State::Idle:
      m_hooks.OnIdle();
      return;
    case State::Sent:
      if (m_timeoutMs != kTransportTimesOut && Passed(m_since, m_waitMs)) EndAttempt();
      return;
    case State::Waiting:
      if (m_waitMs != 0 && !Passed(m_since, m_waitMs)) return;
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
  m_since = GetTickCount();
}

void RequestCycleCore::RetryIn(std::uint32_t ms) {
  if (AwaitingReply()) Wait(ms);
}

void RequestCycleCore::Wait(std::uint32_t ms) {
  m_state = State::Waiting;
  m_waitMs = ms;
  if (ms != 0) m_since = GetTickCount();
}

void RequestCycleCore::AttemptTimedOut() {
  if (m_active && m_state == State::Sent) EndAttempt();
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
