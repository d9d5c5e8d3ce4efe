// A first-in first-out ring of request entries with its own lock, grown by a fixed step
// when full. The lock is held only for the ring's own manipulation.
#pragma once

#include <cstddef>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sync/critical_section.h"
#include "platform/sync/scoped_lock.h"

template <typename Entry>
class CRequestRing {
 public:
  static constexpr std::size_t kGrowStep = 128;

  CRequestRing() = default;
  CRequestRing(const CRequestRing&) = delete;
  CRequestRing& operator=(const CRequestRing&) = delete;

  // Appends the entry; false when the ring cannot grow.
  bool Push(Entry entry) {
    Guard guard(lock_);
    if (count_ == slots_.size() && !Grow()) return false;
    slots_[(head_ + count_) % slots_.size()] = std::move(entry);
    ++count_;
    return true;
  }
  // The head entry, moved out; nothing when empty.
  std::optional<Entry> Pop() {
    Guard guard(lock_);
    if (count_ == 0) return std::nullopt;
    std::optional<Entry> entry(std::move(slots_[head_]));
    slots_[head_] = Entry();
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return entry;
  }
  // Calls `inspect` with the head entry (not removed) and returns its answer; `otherwise`
  // when empty.
  template <typename Inspect>
  bool PeekHead(Inspect inspect, bool otherwise) {
    Guard guard(lock_);
    return count_ == 0 ? otherwise : inspect(slots_[head_]);
  }
  std::size_t Count() {
    Guard guard(lock_);
    return count_;
  }

 private:
  using Guard = nx::sync::ScopedLock<CCriticalSection>;

  bool Grow() {
    try {
      std::vector<Entry> grown(slots_.size() + kGrowStep);
      for (std::size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
      slots_ = std::move(grown);
      head_ = 0;
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  CCriticalSection lock_{nx::sync::LockLevel::kRequestRing};
  std::vector<Entry> slots_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};
