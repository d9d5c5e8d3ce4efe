// A heap that counts the blocks it has handed out and not yet taken back, and that can be told
// to fail one allocation on purpose. Task memory and global memory each draw from one, so a test
// can check that a call which failed half-way (out of memory) freed everything it had made.
#pragma once

#include <atomic>
#include <cstddef>

namespace nx::com {

class TrackedHeap {
 public:
  TrackedHeap() = default;
  TrackedHeap(const TrackedHeap&) = delete;
  TrackedHeap& operator=(const TrackedHeap&) = delete;

  // A block of `size` bytes (a zero-byte block is still unique), or null.
  void* Allocate(std::size_t size);
  // Resizes a block of this heap; null (the block kept as it was) on failure.
  void* Reallocate(void* block, std::size_t size);
  // Null is ignored. The block must come from this heap.
  void Free(void* block);
  // The size the block was allocated with.
  static std::size_t BlockSize(const void* block);

  std::size_t BlocksInUse() const { return m_blocks.load(); }
  std::size_t BytesInUse() const { return m_bytes.load(); }

  // Makes the nth allocation or growing reallocation from now fail, once (1 = the next one);
  // 0 withdraws a failure that has not happened yet.
  void FailNthAllocation(std::size_t n) { m_countdown.store(n); }
  // True while a failure asked for has not happened yet.
  bool FailurePending() const { return m_countdown.load() != 0; }

 private:
  bool TakeInjectedFailure();

  std::atomic<std::size_t> m_blocks{0};
  std::atomic<std::size_t> m_bytes{0};
  std::atomic<std::size_t> m_countdown{0};
};

// For tests: arms one failure for the lifetime of the object and withdraws it at the end.
class ScopedAllocationFailure {
 public:
  ScopedAllocationFailure(TrackedHeap& heap, std::size_t n) : m_heap(heap) { m_heap.FailNthAllocation(n); }
  ~ScopedAllocationFailure() { m_heap.FailNthAllocation(0); }
  ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
  ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;

  bool Happened() const { return !m_heap.FailurePending(); }

 private:
  TrackedHeap& m_heap;
};

}  // namespace nx::com
