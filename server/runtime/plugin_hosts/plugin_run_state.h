// The started and stopped-for-good flags every host keeps. A stop with "final" set leaves
// the plug-in stopped for good: every later start is refused.
#pragma once

#include <atomic>

namespace nx::plugins {

struct PlugInRunState {
  std::atomic<bool> started{false};
  std::atomic<bool> stoppedForGood{false};

  void AddFinal(bool final) {
    if (final) stoppedForGood.store(true);
  }
  bool MayStart() const { return !started.load() && !stoppedForGood.load(); }
};

}  // namespace nx::plugins
