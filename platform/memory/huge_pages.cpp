#include "platform/memory/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace nx::memory {

void* MapHugePages(std::size_t bytes) {
  // Mapped with room for the alignment, then cut to the aligned part.
  const std::size_t mapped = bytes + kHugePageBytes;
  void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(memory);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~(std::uintptr_t{kHugePageBytes} - 1);
  if (aligned > start) ::munmap(memory, aligned - start);
  if (const std::uintptr_t end = start + mapped; end > aligned + bytes) {
    ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  }
  // A system without transparent huge pages, or with them off, refuses the advice: the memory
  // is then served in small pages.
  ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void UnmapHugePages(void* memory, std::size_t bytes) noexcept {
  if (memory != nullptr) ::munmap(memory, bytes);
}

}  // namespace nx::memory
