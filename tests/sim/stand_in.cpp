#include "tests/sim/stand_in.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::string g_lastCall;  // guarded by g_mutex: the text StandInLastCall hands out

}  // namespace

nx::sim::CallSite& nx::sim::stand_in::Calls() {
  static CallSite calls;
  return calls;
}

const char* StandInLastCall() {
  std::lock_guard lock(g_mutex);
  g_lastCall = nx::sim::stand_in::Calls().LastCall();
  return g_lastCall.c_str();
}

nx::sim::CallSite* StandInCalls() { return &nx::sim::stand_in::Calls(); }
