#include "platform/ui/resource_module.h"

#include <atomic>

namespace {

std::atomic<HINSTANCE>& Current() {
  static std::atomic<HINSTANCE> module{nullptr};
  return module;
}

}  // namespace

HINSTANCE AfxGetResourceHandle() { return Current().load(); }

void AfxSetResourceHandle(HINSTANCE module) { Current().store(module); }
