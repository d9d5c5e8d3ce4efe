// The driver's tick as the server gives it, for benchmarks of driver modules in the test host
// (whose own tick stands still unless told): milliseconds of a steady clock.
#pragma once

#include <chrono>

#include "platform/win/clock.h"

namespace nx::bench {

class RealTick final : public nx::win::TickSource {
 public:
  DWORD Now() const override {
    const auto since = std::chrono::steady_clock::now() - start_;
    return 1000 + static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace nx::bench
