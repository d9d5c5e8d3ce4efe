// A virtual card's emulator thread: runs the card's pass about every millisecond from Start()
// until Stop().
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "platform/sync/owned_thread.h"

namespace nx::sim {

class EmulatorThread {
 public:
  ~EmulatorThread() { Stop(); }

  void Start(std::function<void()> step) {
    if (m_thread.Owned()) return;
    m_stopping.store(false);
    m_thread.Start([this, step = std::move(step)] {
      while (!m_stopping.load()) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  void Stop() {
    m_stopping.store(true);
    if (m_thread.Owned()) m_thread.Join(INFINITE);
  }

 private:
  std::atomic<bool> m_stopping{false};
  sync::OwnedThread m_thread;
};

}  // namespace nx::sim
