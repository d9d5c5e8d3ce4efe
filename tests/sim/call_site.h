// The call-level front end of the device simulators, for drivers that talk to a vendor's
// library, a COM server or a DDE server instead of a line: the stand-in answers each call
// itself and asks its call site first, which records the call and applies the plan for it.
// A plan gives, per call name and call number (from 1 for each name), a result code in place
// of the stand-in's own, a hang until the test releases the call, or a callback (a completion,
// a data change) that comes late or never.
//
//   sim::CallSite calls;
//   calls.SetPlan(sim::CallPlan()
//                     .On("GetStatus", 2, {.kind = sim::CallFaultKind::Result, .result = E_FAIL})
//                     .From("Read", 1, {.kind = sim::CallFaultKind::Hang}));
//   // in the stand-in:  if (auto result = calls.Enter("GetStatus", text).result) return *result;
//   calls.Release("Read");                        // the hung reads return
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace nx::sim {

enum class CallFaultKind {
  Result,        // the call answers `result` instead of what the stand-in would
  Hang,          // the call does not return until the test releases it
  LateCallback,  // the callback the call leads to comes `ms` late
  NoCallback,    // the callback the call leads to never comes
};

struct CallFault {
  CallFaultKind kind = CallFaultKind::Result;
  long result = 0;
  unsigned ms = 0;
};

// What the plan makes of one call, once it may go on.
struct CallOutcome {
  std::optional<long> result;  // in place of the stand-in's own
  bool callback = true;        // whether the callback it leads to comes at all
  unsigned callbackAfterMs = 0;
};

class CallPlan {
 public:
  // `fault` for call `number` of `call` only; for `count` calls from `first`; from `first` on.
  CallPlan& On(const std::string& call, std::uint64_t number, CallFault fault) { return For(call, number, 1, fault); }
  CallPlan& For(const std::string& call, std::uint64_t first, std::uint64_t count, CallFault fault);
  CallPlan& From(const std::string& call, std::uint64_t first, CallFault fault);

  std::vector<CallFault> FaultsOf(const std::string& call, std::uint64_t number) const;

 private:
  struct Scheduled {
    std::string call;
    std::uint64_t first = 1;
    std::uint64_t count = 0;  // 0: no end
    CallFault fault;
  };
  std::vector<Scheduled> m_scheduled;
};

struct RecordedCall {
  std::string name;
  std::string text;  // the name and the arguments, as the stand-in gives them
  std::uint64_t ms = 0;
  std::string note;  // the plan's faults
};

class CallSite {
 public:
  CallSite() = default;
  // Releases the calls still hung, so that no caller is left waiting.
  ~CallSite();
  CallSite(const CallSite&) = delete;
  CallSite& operator=(const CallSite&) = delete;

  void SetPlan(CallPlan plan);

  // Records call `name` (`text`: its name and arguments) and returns what the plan makes of
  // it; a hung call waits here until released.
  CallOutcome Enter(const std::string& name, std::string text = {});
  // Lets the calls of `name` that hang now return (every hung call when `name` is empty).
  void Release(const std::string& name = {});
  // Lets every hung call return and hangs none from now on: for a stand-in that is shutting
  // down while a caller may still wait in it.
  void Close();
  // The calls of `name` hung now.
  std::size_t Hung(const std::string& name) const;
  bool WaitForHung(const std::string& name, std::size_t count,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  std::vector<RecordedCall> Calls() const;
  std::size_t Count(const std::string& name) const;
  bool WaitForCount(const std::string& name, std::size_t count,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // The last call's text; empty before the first.
  std::string LastCall() const;
  // One line a call: "  1234 ms  GetStatus @140...  [result -2147467259]".
  std::string Dump() const;

 private:
  std::size_t CountLocked(const std::string& name) const;

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  CallPlan m_plan;
  std::map<std::string, std::uint64_t> m_numbers;
  std::map<std::string, std::uint64_t> m_releases;  // per name; "" for all
  std::map<std::string, std::size_t> m_hung;
  std::vector<RecordedCall> m_calls;
  bool m_closing = false;
};

}  // namespace nx::sim
