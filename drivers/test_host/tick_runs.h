// Running a driver in the test host on its simulated tick until something has happened: a
// tag's report that matches, a condition, a write's completion; and counting the log lines
// that hold a text. Each run moves the tick on by 10 ms a step for at most `limit` of it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>
#include <thread>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/fake_tag.h"
#include "platform/com/variant.h"

namespace nx::driver_test {

inline bool RunUntil(DriverHost& host, FakeTag& tag, const std::function<bool(const TagReport&)>& match,
                     std::chrono::milliseconds limit = std::chrono::seconds(3)) {
  using namespace std::chrono_literals;
  for (auto waited = 0ms; waited < limit; waited += 10ms) {
    if (tag.reports.WaitFor(match, 10ms)) return true;
    host.Tick().Advance(10);
  }
  return false;
}

inline bool RunUntil(DriverHost& host, const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(3)) {
  using namespace std::chrono_literals;
  for (auto waited = 0ms; waited < limit; waited += 10ms) {
    if (done()) return true;
    host.Tick().Advance(10);
    std::this_thread::sleep_for(10ms);
  }
  return done();
}

// Writes the number to the tag and runs the driver until the write completes; its result.
inline bool WriteAndRun(DriverHost& host, FakeTag& tag, double value) {
  static DWORD handle = 0;
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_R8;
  number.dblVal = value;
  const std::size_t before = tag.writes.Count();
  if (!host.WriteValue(tag, number, ++handle)) return false;
  if (!RunUntil(host, [&] { return tag.writes.Count() > before; })) return false;
  return tag.writes.Events()[before].result != 0;
}

inline int CountLogged(DriverHost& host, std::u16string_view text) {
  int count = 0;
  for (const auto& line : host.Log().Events()) count += line.text.find(text) != std::u16string::npos ? 1 : 0;
  return count;
}

}  // namespace nx::driver_test
