// The time this server's protocol code reads: a steady millisecond clock for time-outs and
// the wall clock as a UA DateTime for timestamps. Tests pass a clock they move by hand.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/win/clock.h"
#include "plugins/uabridge/encoding/ua_types.h"

namespace nx::ua {

class UaClock {
 public:
  virtual ~UaClock() = default;
  virtual std::uint64_t SteadyMs() = 0;
  virtual DateTime Now() = 0;
};

// Time-outs count on the installed tick source (GetTickCount), extended past its 32-bit wrap
// by the milliseconds each reading has moved it, so that they follow a test's simulated tick.
class SystemClock final : public UaClock {
 public:
  // The count starts above every 32-bit value, so that it is never 0 (which the protocol code
  // reads as "not set").
  SystemClock() : m_ms((std::uint64_t{1} << 32) | GetTickCount()) {}

  std::uint64_t SteadyMs() override {
    const DWORD now = GetTickCount();
    std::uint64_t seen = m_ms.load();
    for (;;) {
      const DWORD moved = nx::win::TickElapsed(now, static_cast<DWORD>(seen));
      // A reading taken before the last one seen (by another thread) moves nothing.
      if (moved == 0 || moved >= kEarlierReading) return seen;
      if (m_ms.compare_exchange_weak(seen, seen + moved)) return seen + moved;
    }
  }
  DateTime Now() override {
    // 100 ns intervals from 1601-01-01 to 1970-01-01.
    constexpr std::int64_t kUnixEpoch = 116444736000000000LL;
    const auto since =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    return kUnixEpoch + since.count() / 100;
  }

 private:
  static constexpr DWORD kEarlierReading = 0x80000000u;
  // The milliseconds counted, whose low 32 bits are the last tick seen.
  std::atomic<std::uint64_t> m_ms;
};

}  // namespace nx::ua
