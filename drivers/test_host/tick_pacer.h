// Moves a driver test host's simulated tick on `scale` ms for every real millisecond, from its
// construction to its destruction, so that a driver's intervals and time-outs pass quickly
// while the test waits on the steady clock (and the driver's bounds on threads, which are on
// the steady clock, still hold). The tick follows the steady clock, so a late wake-up of the
// pacing thread loses no simulated time.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "drivers/test_host/driver_host.h"

namespace nx::driver_test {

class TickPacer {
 public:
  explicit TickPacer(DriverHost& host, DWORD scale = 1)
      : m_thread([this, &host, scale] {
          const auto start = std::chrono::steady_clock::now();
          DWORD moved = 0;
          while (m_pacing) {
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            const DWORD due = static_cast<DWORD>(elapsed.count()) * scale;
            host.Tick().Advance(due - moved);
            moved = due;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~TickPacer() {
    m_pacing = false;
    m_thread.join();
  }
  TickPacer(const TickPacer&) = delete;
  TickPacer& operator=(const TickPacer&) = delete;

 private:
  std::atomic<bool> m_pacing{true};
  std::thread m_thread;
};

}  // namespace nx::driver_test
