// A mutex of four bytes, for objects that exist by the hundred thousand and are each locked
// briefly (an OPC item per client per tag): a standard mutex is 40 bytes, which alone spreads
// such objects over one more cache line. Uncontended, lock and unlock are one atomic operation
// each, inline; a contended lock sleeps on the word itself (std::atomic's wait, a futex on
// Linux) and the unlock of a contended mutex wakes one sleeper.
//
// It meets the standard's Lockable requirements; with a level it is OrderedCompactMutex
// (ordered_mutex.h). Not recursive.
#pragma once

#include <atomic>
#include <cstdint>

namespace nx::sync {

class CompactMutex {
 public:
  CompactMutex() = default;
  CompactMutex(const CompactMutex&) = delete;
  CompactMutex& operator=(const CompactMutex&) = delete;

  void lock() {
    std::uint32_t expected = kFree;
    if (!m_state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
      LockContended();
  }
  bool try_lock() {
    std::uint32_t expected = kFree;
    return m_state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed);
  }
  void unlock() {
    if (m_state.exchange(kFree, std::memory_order_release) == kHeldWithSleepers) m_state.notify_one();
  }

 private:
  enum : std::uint32_t { kFree = 0, kHeld = 1, kHeldWithSleepers = 2 };

  // Marks the mutex as having sleepers and sleeps until it is free; whoever takes it this way
  // leaves the mark, so that its unlock wakes the next sleeper (at worst one wake too many).
  void LockContended() {
    while (m_state.exchange(kHeldWithSleepers, std::memory_order_acquire) != kFree)
      m_state.wait(kHeldWithSleepers, std::memory_order_relaxed);
  }

  std::atomic<std::uint32_t> m_state{kFree};
};

}  // namespace nx::sync
