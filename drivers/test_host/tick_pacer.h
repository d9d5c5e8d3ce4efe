// Moves a driver test host's simulated tick on by a step every real millisecond, from its
// construction to its destruction, so that a driver's intervals and time-outs pass quickly
// while the test waits on the steady clock (and the driver's bounds on threads, which are
// on the steady clock, still hold).
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "drivers/test_host/driver_host.h"

namespace nx::driver_test {

class TickPacer {
 public:
  explicit TickPacer(DriverHost& host, DWORD stepMs = 10)
      : m_thread([this, &host, stepMs] {
          while (m_pacing) {
            host.Tick().Advance(stepMs);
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
