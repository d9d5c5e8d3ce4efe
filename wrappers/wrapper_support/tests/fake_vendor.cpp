#include "wrappers/wrapper_support/tests/fake_vendor.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::string g_lastCall;  // guarded by g_mutex

}  // namespace

void fake_vendor::Record(std::string call) {
  std::lock_guard lock(g_mutex);
  g_lastCall = std::move(call);
}

const char* FakeLastCall() {
  std::lock_guard lock(g_mutex);
  return g_lastCall.c_str();
}
