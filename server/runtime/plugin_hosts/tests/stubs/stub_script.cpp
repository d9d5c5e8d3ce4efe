/*
 * Keeps the script shared by the tests and the stub modules: a test plans a result, a throw or a
 * hang for an entry name, and the stub's call to Enter records itself and acts the plan out. Tests
 * then read the calls back, wait for one from another thread, or fetch a callback a stub was
 * given. The state lasts as long as the process, so each test has to start with a reset.
 */
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"

#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/paths/paths.h"

namespace nx::plugins::stubs {
namespace {

struct Script {
  std::mutex lock;
  std::condition_variable changed;
  std::map<std::string, Step> plans;
  std::vector<Call> calls;
  std::map<std::string, void*> callbacks;
  bool released = false;
};

Script& TheScript() {
  // Never deleted, so a thread still inside Enter at exit does not find its mutex destroyed.
  static auto* const script = new Script;
  return *script;
}

}  // namespace

void Reset() {
  Script& s = TheScript();
  std::lock_guard lock(s.lock);
  s.plans.clear();
  s.calls.clear();
  s.callbacks.clear();
  s.released = true;
  s.changed.notify_all();
  s.released = false;
}

void Plan(const std::string& entry, Step step) {
  Script& s = TheScript();
  std::lock_guard lock(s.lock);
  s.plans[entry] = step;
}

int Enter(const char* entry, std::u16string detail) {
  Script& s = TheScript();
  std::unique_lock lock(s.lock);
  s.calls.push_back(Call{entry, std::move(detail)});
  s.changed.notify_all();
  const auto plan = s.plans.find(entry);
  // Copied because waiting gives up the lock, and the plans may change meanwhile.
  const Step step = plan != s.plans.end() ? plan->second : Step{};
  if (step.behaviour == Behaviour::Throw) throw std::runtime_error(entry);
  if (step.behaviour == Behaviour::Hang) {
    s.changed.wait(lock, [&s] { return s.released; });
    // The extra entry, such as "NIOStop.released", lets WaitForEntry see that a hung call has
    // moved on.
    s.calls.push_back(Call{std::string(entry) + ".released", {}});
    s.changed.notify_all();
  }
  return step.result;
}

int Planned(const std::string& entry) {
  Script& s = TheScript();
  std::lock_guard lock(s.lock);
  const auto plan = s.plans.find(entry);
  return plan != s.plans.end() ? plan->second.result : Step{}.result;
}

std::vector<Call> Calls() {
  Script& s = TheScript();
  std::lock_guard lock(s.lock);
  return s.calls;
}

std::vector<std::string> Entries() {
  std::vector<std::string> entries;
  for (const Call& call : Calls()) entries.push_back(call.entry);
  return entries;
}

void ReleaseHung() {
  Script& s = TheScript();
  std::lock_guard lock(s.lock);
  s.released = true;
  s.changed.notify_all();
}

bool WaitForEntry(const std::string& entry, int count, std::chrono::milliseconds deadline) {
  Script& s = TheScript();
  std::unique_lock lock(s.lock);
  return s.changed.wait_for(lock, deadline, [&] {
    // Counts from the last reset, so calls made before the wait began also satisfy it.
    int seen = 0;
    for (const Call& call : s.calls) seen += call.entry == entry ? 1 : 0;
    return seen >= count;
  });
}

void SetCallback(const std::string& plugIn, void* callback) {
  Script& s = TheScript();
  std::lock_guard lock(s.lock);
  // The type is lost here, so a reader must cast back to the same interface the stub received.
  s.callbacks[plugIn] = callback;
}

void* GetCallback(const std::string& plugIn) {
  Script& s = TheScript();
  std::lock_guard lock(s.lock);
  const auto found = s.callbacks.find(plugIn);
  return found != s.callbacks.end() ? found->second : nullptr;
}

bool WriteFileBytes(const char16_t* path, const std::string& bytes) {
  std::ofstream out(nx::paths::ToOs(path), std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace nx::plugins::stubs
