// Memory for objects that are walked over again and again and together span more pages than
// the processor keeps address translations for: mapped in whole huge pages, which the system
// backs with huge pages where it has them, so that a walk over many of them does not look a
// page's translation up at nearly every step. A block of huge pages is taken whole, so only
// what holds many objects is worth one.
#pragma once

#include <cstddef>

namespace nx::memory {

// The size of a huge page (that of the processor's second-level page table entries, 2 MiB on
// x86-64 and on ARM64 with 4 KiB pages): the size and the alignment of what MapHugePages maps.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// `bytes` (a multiple of kHugePageBytes) of zeroed memory aligned to kHugePageBytes, asked to be
// backed by huge pages (with 4 KiB pages where the system has none or does not allow them);
// null when the system has no memory for it.
void* MapHugePages(std::size_t bytes);
// Gives back what MapHugePages mapped, with the same size.
void UnmapHugePages(void* memory, std::size_t bytes) noexcept;

}  // namespace nx::memory
