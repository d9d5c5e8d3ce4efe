#include "platform/memory/heap_reservation.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace nx::memory {

namespace {

// The room is taken in blocks below the size from which the allocator maps memory of its own
// (128 KiB at the least), so that they all come from the heap.
constexpr std::size_t kBlock = std::size_t{64} << 10;
// The helper faults pages in by this much at a time and looks at the stop flag between.
constexpr std::size_t kStep = std::size_t{2} << 20;

std::uintptr_t PageSize() {
  static const auto size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

char* PageUp(char* address) {
  const std::uintptr_t page = PageSize();
  return reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(address) + page - 1) & ~(page - 1));
}

char* PageDown(char* address) {
  return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(address) & ~(PageSize() - 1));
}

// A room never takes more than a quarter of the memory the system has free.
std::size_t LargestRoom() {
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  return pages > 0 ? static_cast<std::size_t>(pages) * PageSize() / 4 : 0;
}

}  // namespace

HeapReservation::HeapReservation(std::size_t bytes) {
  // Checked after the cap, so that a room always has its blocks and its fence.
  bytes = std::min(bytes, LargestRoom());
  if (bytes < kSmallest) return;
  std::vector<char*> blocks(bytes / kBlock);
  for (char*& block : blocks) {
    block = static_cast<char*>(std::malloc(kBlock));
    if (block == nullptr) {
      for (char* taken : blocks) std::free(taken);
      return;
    }
  }
  // Neighbouring blocks make one span; the pages wholly inside each span are faulted in.
  std::vector<Span> spans;
  for (std::size_t index = 0; index + 1 < blocks.size(); ++index) {
    char* block = blocks[index];
    if (!spans.empty() && block >= spans.back().end && block - spans.back().end < 64) {
      spans.back().end = block + kBlock;
    } else {
      spans.push_back({block, block + kBlock});
    }
  }
  m_fence = blocks.back();
  blocks.pop_back();
  for (char* block : blocks) std::free(block);
  for (Span& span : spans) span = {PageUp(span.begin), PageDown(span.end)};
  std::erase_if(spans, [](const Span& span) { return span.end <= span.begin; });
  if (spans.empty()) return;
  // The allocator hands the freed room out from its lowest address up: the helper goes the same way.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  m_begin = spans.front().begin;
  m_end = spans.back().end;
  m_helper = std::thread(&HeapReservation::FaultIn, this, std::move(spans));
}

HeapReservation::~HeapReservation() {
  m_stop.store(true, std::memory_order_relaxed);
  if (m_helper.joinable()) m_helper.join();
  if (m_fence == nullptr) return;
  std::free(m_fence);
  // What was made in the room and is freed by now (a read document's nodes) lies between
  // blocks still in use, below the heap's top, which alone the allocator gives back by
  // itself: the pages of every free run are handed back to the system here.
  ::malloc_trim(0);
}

void HeapReservation::FaultIn(std::vector<Span> spans) {
  for (const Span& span : spans) {
    for (char* at = span.begin; at < span.end; at += kStep) {
      if (m_stop.load(std::memory_order_relaxed)) return;
      // A kernel without this advice refuses it; the pages then come as they are touched.
      if (::madvise(at, std::min<std::size_t>(kStep, static_cast<std::size_t>(span.end - at)), MADV_POPULATE_WRITE) !=
          0) {
        return;
      }
    }
  }
}

}  // namespace nx::memory
