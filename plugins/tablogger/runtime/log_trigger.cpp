/*
 * Decides from item conditions and an optional time window whether a trigger is active, and which
 * kinds of logging an evaluation asks for. The constructor makes ownerless items for the
 * expressions, ReferenceItems connects them to the host, and Evaluate polls their current state.
 * The active flag and the stopwatch carry over between evaluations under m_lock, so the requests
 * depend on the previous outcome as well as the present one.
 */
#include "plugins/tablogger/runtime/log_trigger.h"

#include "common/contract/plugin_host_callbacks.h"
#include "platform/win/clock.h"
#include "plugins/tablogger/config/wide_text.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/runtime/trigger_condition.h"

namespace nx::tablogger {
namespace {

constexpr UINT kMsgTriggerItemRefused = 50265;

bool IsMidnight(const CConfigTimeOfDay& time) { return time.Hour == 0 && time.Minute == 0 && time.Second == 0; }

long long SecondsOfDay(const CConfigTimeOfDay& time) { return time.Hour * 3600LL + time.Minute * 60LL + time.Second; }

std::unique_ptr<CLogItem> ExpressionItem(const CConfigExpressionPart& part) {
  // A part without an item ID gets no item; Holds is then false for it, so it counts neither as a
  // start nor as a stop.
  if (part.ItemID.IsEmpty()) return nullptr;
  return std::make_unique<CLogItem>(ToU16(part.ItemID), part.DataType, nullptr);
}

void Reference(CLogItem* item, const CConfigExpressionPart& part, ILoggerHostCallback& host) {
  // Skipping items already referenced lets ReferenceItems be called again, when it retries just
  // those the host refused.
  if (item == nullptr || item->IsReferenced()) return;
  if (!item->Reference(host, static_cast<DWORD>(part.UpdateRateMS)))
    LogMsg(kMsgTriggerItemRefused, item->GetItemId().c_str());
}

bool Holds(const CLogItem* item, const CConfigExpressionPart& part, ULONGLONG now) {
  return item != nullptr && ConditionHolds(part.TriggerCondition, part.TriggerData, item->Read(), now);
}

}  // namespace

CLogTrigger::CLogTrigger(const CConfigTrigger& configuration)
    : m_configuration(configuration),
      m_hasWindow(!IsMidnight(configuration.StartTime) || !IsMidnight(configuration.StopTime)),
      m_stopwatchStart(GetTickCount()) {
  // Each entry points to its expression instead of copying it, so the configuration's list must
  // stay unchanged while the trigger lives.
  for (const CConfigExpression& expression : configuration.Expressions)
    m_expressions.push_back({&expression, ExpressionItem(expression.Start), ExpressionItem(expression.Stop)});
}

void CLogTrigger::ReferenceItems(ILoggerHostCallback& host) {
  for (Expression& expression : m_expressions) {
    Reference(expression.start.get(), expression.configuration->Start, host);
    Reference(expression.stop.get(), expression.configuration->Stop, host);
  }
}

void CLogTrigger::ReleaseItems(ILoggerHostCallback& host) {
  for (Expression& expression : m_expressions) {
    for (CLogItem* item : {expression.start.get(), expression.stop.get()}) {
      if (item != nullptr) item->Release(host);
    }
  }
}

bool CLogTrigger::WindowHolds() const {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // Windows counts from Sunday as 0: Monday gives (1 + 6) % 7 = 0 and Sunday (0 + 6) % 7 = 6.
  const unsigned dayBit = (now.wDayOfWeek + 6u) % 7u;  // Monday first
  if ((m_configuration.DaysOfWeek & (1u << dayBit)) == 0) return false;
  const long long nowMs = (now.wHour * 3600LL + now.wMinute * 60LL + now.wSecond) * 1000 + now.wMilliseconds;
  // Both ends are exclusive, to the millisecond: with a start of 08:00:00, 28,800,000 ms does not
  // hold yet and 28,800,001 does.
  return nowMs > SecondsOfDay(m_configuration.StartTime) * 1000 &&
         nowMs < SecondsOfDay(m_configuration.StopTime) * 1000;
}

bool CLogTrigger::Evaluate(bool& changeRequest, bool& snapshotRequest) {
  std::lock_guard lock(m_lock);
  const bool wasActive = m_active;
  if (m_configuration.AlwaysActive) {
    m_active = true;
  } else {
    // Taken once, so that all expressions are judged at the same moment.
    const ULONGLONG now = nx::win::WallClockNow();
    int starts = 0;
    int stops = 0;
    for (const Expression& expression : m_expressions) {
      if (Holds(expression.start.get(), expression.configuration->Start, now)) ++starts;
      if (Holds(expression.stop.get(), expression.configuration->Stop, now)) ++stops;
    }
    // Being outside the window counts as a stop, so it ends an active trigger even when no stop
    // condition holds.
    if (m_hasWindow) ++(WindowHolds() ? starts : stops);
    // A stop outweighs any start: with one of each, an inactive trigger stays inactive and an
    // active one ends. Both tests use wasActive, so one evaluation makes at most one transition.
    if (!wasActive && starts > 0 && stops == 0) m_active = true;
    if (wasActive && stops > 0) m_active = false;
  }
  changeRequest = false;
  snapshotRequest = false;
  if (wasActive && m_active) {
    const DWORD now = GetTickCount();
    // An interval of -1 turns interval logging off; it has to be tested before the cast, which
    // would make it a huge DWORD.
    if (m_configuration.LogOnIntervalMS != -1 &&
        nx::win::TickElapsed(now, m_stopwatchStart) >= static_cast<DWORD>(m_configuration.LogOnIntervalMS)) {
      snapshotRequest = true;
      // Restarts from the present tick, not from when the snapshot was due: with a 1000 ms
      // interval noticed after 1300 ms, the next is due at 2300 ms.
      m_stopwatchStart = now;
    }
    changeRequest = m_configuration.LogOnEvent;
  } else if (m_active) {
    // On activation the interval starts afresh and no change request is made; those begin with the
    // next evaluation.
    m_stopwatchStart = GetTickCount();
    snapshotRequest = m_configuration.StartSnapshot;
  } else if (wasActive) {
    // Requested while the function returns false, so a caller has to look at snapshotRequest for
    // an inactive trigger too.
    snapshotRequest = m_configuration.StopSnapshot;
  }
  return m_active;
}

void CLogTrigger::Reset() {
  std::lock_guard lock(m_lock);
  // The next Evaluate finds the trigger inactive already, so a reset brings no stop snapshot, and
  // a new activation counts as a fresh start.
  m_active = false;
}

bool CLogTrigger::IsActive() const {
  std::lock_guard lock(m_lock);
  return m_active;
}

}  // namespace nx::tablogger
