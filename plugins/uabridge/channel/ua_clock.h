// The time this server's protocol code reads: a steady millisecond clock for time-outs and
// the wall clock as a UA DateTime for timestamps. Tests pass a clock they move by hand.
#pragma once

#include <chrono>
#include <cstdint>

#include "plugins/uabridge/encoding/ua_types.h"

namespace nx::ua {

class UaClock {
 public:
  virtual ~UaClock() = default;
  virtual std::uint64_t SteadyMs() = 0;
  virtual DateTime Now() = 0;
};

class SystemClock final : public UaClock {
 public:
  std::uint64_t SteadyMs() override {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  }
  DateTime Now() override {
    // 100 ns intervals from 1601-01-01 to 1970-01-01.
    constexpr std::int64_t kUnixEpoch = 116444736000000000LL;
    const auto since =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    return kUnixEpoch + since.count() / 100;
  }
};

}  // namespace nx::ua
