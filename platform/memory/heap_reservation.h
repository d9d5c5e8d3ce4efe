// Room made ahead in the heap for a burst of small allocations, such as the nodes of a large
// document being read.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace nx::memory {

// The room is taken from the heap at once and left free for the allocations that follow on
// the same thread; a helper thread meanwhile faults its pages in, so that the
// caller's first writes to that memory do not each stop for the kernel to supply a page.
// Touching a page for the first time costs more than filling it: a large project's document
// reads in a third less time this way. The helper only asks the kernel to supply pages; it
// reads and writes nothing, so memory the caller already uses is left as it is.
class HeapReservation {
 public:
  // Below this, the room is not worth a thread: nothing is reserved.
  static constexpr std::size_t kSmallest = std::size_t{4} << 20;

  // Takes at most a quarter of the memory the system has free.
  explicit HeapReservation(std::size_t bytes);
  // Waits for the helper, frees the block that kept the room apart from the heap's top and
  // gives every free page of the heap back to the system: the room's pages that nothing
  // uses any more (those of the document read into it, freed before) do not stay with the
  // process.
  ~HeapReservation();
  HeapReservation(const HeapReservation&) = delete;
  HeapReservation& operator=(const HeapReservation&) = delete;

  // The address range of the room made, empty when none was.
  const char* Begin() const { return m_begin; }
  const char* End() const { return m_end; }

 private:
  struct Span {
    char* begin;
    char* end;
  };
  void FaultIn(std::vector<Span> spans);

  char* m_begin = nullptr;
  char* m_end = nullptr;
  // Allocated last: while it is held, the freed room lies below it and is not merged into
  // the heap's top, which the allocator would give back to the system at once.
  void* m_fence = nullptr;
  std::atomic<bool> m_stop{false};
  std::thread m_helper;
};

}  // namespace nx::memory
