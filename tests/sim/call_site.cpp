#include "tests/sim/call_site.h"

#include <algorithm>
#include <cstdio>

namespace nx::sim {
namespace {

std::uint64_t NowMs() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

std::string Describe(const CallFault& fault) {
  switch (fault.kind) {
    case CallFaultKind::Result:
      return "result " + std::to_string(fault.result);
    case CallFaultKind::Hang:
      return "hung";
    case CallFaultKind::LateCallback:
      return "callback " + std::to_string(fault.ms) + " ms late";
    case CallFaultKind::NoCallback:
      return "no callback";
  }
  return "?";
}

}  // namespace

CallPlan& CallPlan::For(const std::string& call, std::uint64_t first, std::uint64_t count, CallFault fault) {
  if (count > 0) m_scheduled.push_back({.call = call, .first = first, .count = count, .fault = fault});
  return *this;
}

CallPlan& CallPlan::From(const std::string& call, std::uint64_t first, CallFault fault) {
  m_scheduled.push_back({.call = call, .first = first, .count = 0, .fault = fault});
  return *this;
}

std::vector<CallFault> CallPlan::FaultsOf(const std::string& call, std::uint64_t number) const {
  std::vector<CallFault> faults;
  for (const Scheduled& scheduled : m_scheduled) {
    if (scheduled.call == call && number >= scheduled.first &&
        (scheduled.count == 0 || number < scheduled.first + scheduled.count)) {
      faults.push_back(scheduled.fault);
    }
  }
  return faults;
}

CallSite::~CallSite() {
  Close();
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] {
    return std::all_of(m_hung.begin(), m_hung.end(), [](const auto& hung) { return hung.second == 0; });
  });
}

void CallSite::SetPlan(CallPlan plan) {
  std::lock_guard lock(m_mutex);
  m_plan = std::move(plan);
}

CallOutcome CallSite::Enter(const std::string& name, std::string text) {
  std::unique_lock lock(m_mutex);
  const std::vector<CallFault> faults = m_plan.FaultsOf(name, ++m_numbers[name]);
  CallOutcome outcome;
  bool hangs = false;
  std::string note;
  for (const CallFault& fault : faults) {
    note += (note.empty() ? "" : ", ") + Describe(fault);
    switch (fault.kind) {
      case CallFaultKind::Result:
        outcome.result = fault.result;
        break;
      case CallFaultKind::Hang:
        hangs = true;
        break;
      case CallFaultKind::LateCallback:
        outcome.callbackAfterMs = fault.ms;
        break;
      case CallFaultKind::NoCallback:
        outcome.callback = false;
        break;
    }
  }
  m_calls.push_back(
      {.name = name, .text = text.empty() ? name : std::move(text), .ms = NowMs(), .note = std::move(note)});
  m_changed.notify_all();
  if (hangs && !m_closing) {
    const std::uint64_t own = m_releases[name];
    const std::uint64_t all = m_releases[""];
    ++m_hung[name];
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_closing || m_releases[name] != own || m_releases[""] != all; });
    --m_hung[name];
    m_changed.notify_all();
  }
  return outcome;
}

void CallSite::Close() {
  std::lock_guard lock(m_mutex);
  m_closing = true;
  m_changed.notify_all();
}

void CallSite::Release(const std::string& name) {
  std::lock_guard lock(m_mutex);
  ++m_releases[name];
  m_changed.notify_all();
}

std::size_t CallSite::Hung(const std::string& name) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_hung.find(name);
  return found == m_hung.end() ? 0 : found->second;
}

bool CallSite::WaitForHung(const std::string& name, std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, timeout, [&] {
    const auto found = m_hung.find(name);
    return found != m_hung.end() && found->second >= count;
  });
}

std::vector<RecordedCall> CallSite::Calls() const {
  std::lock_guard lock(m_mutex);
  return m_calls;
}

std::size_t CallSite::CountLocked(const std::string& name) const {
  return static_cast<std::size_t>(
      std::count_if(m_calls.begin(), m_calls.end(), [&](const RecordedCall& call) { return call.name == name; }));
}

std::size_t CallSite::Count(const std::string& name) const {
  std::lock_guard lock(m_mutex);
  return CountLocked(name);
}

bool CallSite::WaitForCount(const std::string& name, std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, timeout, [&] { return CountLocked(name) >= count; });
}

std::string CallSite::LastCall() const {
  std::lock_guard lock(m_mutex);
  return m_calls.empty() ? std::string() : m_calls.back().text;
}

std::string CallSite::Dump() const {
  std::lock_guard lock(m_mutex);
  std::string text = "calls:\n";
  for (const RecordedCall& call : m_calls) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%8llu ms  ", static_cast<unsigned long long>(call.ms));
    text += ms + call.text + (call.note.empty() ? "" : "  [" + call.note + "]") + "\n";
  }
  return text;
}

}  // namespace nx::sim
