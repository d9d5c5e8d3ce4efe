#include "platform/com/tracked_heap.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

namespace nx::com {
namespace {

// Every block starts with this header; callers see the bytes after it.
struct alignas(alignof(std::max_align_t)) Header {
  std::size_t size;
  std::uint64_t tag;
};
constexpr std::uint64_t kLiveTag = 0x6B6F6C4264656B63;  // marks a block handed out and not freed
constexpr std::uint64_t kFreedTag = 0x6465657246;

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }
const Header* HeaderOf(const void* block) { return static_cast<const Header*>(block) - 1; }

}  // namespace

bool TrackedHeap::TakeInjectedFailure() {
  std::size_t left = m_countdown.load();
  while (left != 0) {
    if (m_countdown.compare_exchange_weak(left, left - 1)) return left == 1;
  }
  return false;
}

void* TrackedHeap::Allocate(std::size_t size) {
  if (TakeInjectedFailure() || size > SIZE_MAX - sizeof(Header)) return nullptr;
  auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
  if (header == nullptr) return nullptr;
  header->size = size;
  header->tag = kLiveTag;
  ++m_blocks;
  m_bytes += size;
  return header + 1;
}

void* TrackedHeap::Reallocate(void* block, std::size_t size) {
  if (block == nullptr) return Allocate(size);
  Header* header = HeaderOf(block);
  assert(header->tag == kLiveTag && "block not from this heap or already freed");
  const std::size_t old = header->size;
  if (size > old && TakeInjectedFailure()) return nullptr;
  if (size > SIZE_MAX - sizeof(Header)) return nullptr;
  auto* moved = static_cast<Header*>(std::realloc(header, sizeof(Header) + size));
  if (moved == nullptr) return nullptr;
  moved->size = size;
  m_bytes += size;
  m_bytes -= old;
  return moved + 1;
}

void TrackedHeap::Free(void* block) {
  if (block == nullptr) return;
  Header* header = HeaderOf(block);
  assert(header->tag == kLiveTag && "block not from this heap or already freed");
  header->tag = kFreedTag;
  --m_blocks;
  m_bytes -= header->size;
  std::free(header);
}

std::size_t TrackedHeap::BlockSize(const void* block) { return block == nullptr ? 0 : HeaderOf(block)->size; }

}  // namespace nx::com
