// A simulated tick that runs on its own: a thread moves it on by a step at a fixed real-time
// pace until stopped or destroyed, as the server's clock runs under a driver whose requests
// fall due while the test waits for its recorders.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win/clock.h"

namespace nx::driver_test {

class RunningTick {
 public:
  explicit RunningTick(nx::win::SimulatedTick& tick, DWORD stepMs = 10,
                       std::chrono::milliseconds period = std::chrono::milliseconds(2))
      : m_thread([this, &tick, stepMs, period] {
          while (!m_stop.load()) {
            tick.Advance(stepMs);
            std::this_thread::sleep_for(period);
          }
        }) {}
  ~RunningTick() { Stop(); }
  RunningTick(const RunningTick&) = delete;
  RunningTick& operator=(const RunningTick&) = delete;

  void Stop() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  std::atomic<bool> m_stop{false};
  std::thread m_thread;  // last: it starts once the flag exists
};

}  // namespace nx::driver_test
