// A driver on a real line run on the real clock: the host's tick follows it in steps of at most
// 90 ms (a longer one would count as a stalled timer), and the last good value a tag reported.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/fake_tag.h"

namespace nx::driver_test {

// Whether `done` held within `limit`.
inline bool RunOnRealClock(DriverHost& host, const std::function<bool()>& done,
                           std::chrono::seconds limit = std::chrono::seconds(10)) {
  using ms = std::chrono::milliseconds;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto last = std::chrono::steady_clock::now();
  while (!done()) {
    const auto now = std::chrono::steady_clock::now();
    if (now > deadline) return false;
    const auto step = std::min(std::chrono::duration_cast<ms>(now - last), ms(90));
    last = now;
    if (!host.Advance(static_cast<DWORD>(step.count()))) return false;
    std::this_thread::sleep_for(ms(1));
  }
  return true;
}

inline std::optional<double> LastGoodNumber(const FakeTag& tag) {
  std::optional<double> value;
  for (const TagReport& report : tag.reports.Events()) {
    if (report.good) value = report.number;
  }
  return value;
}

// Whether the tag's last good value was `value` within `limit`.
inline bool ShowsOnRealClock(DriverHost& host, const FakeTag& tag, double value,
                             std::chrono::seconds limit = std::chrono::seconds(15)) {
  return RunOnRealClock(
      host, [&] { return LastGoodNumber(tag) == value; }, limit);
}

// Whether the word's write was taken and completed well within `limit`.
inline bool WriteWordOnRealClock(DriverHost& host, FakeTag& tag, WORD value,
                                 std::chrono::seconds limit = std::chrono::seconds(15)) {
  const std::size_t before = tag.writes.Count();
  if (!host.WriteWord(tag, value, 1)) return false;
  return RunOnRealClock(
             host, [&] { return tag.writes.Count() > before; }, limit) &&
         tag.writes.Events().back().result != 0;
}

}  // namespace nx::driver_test
