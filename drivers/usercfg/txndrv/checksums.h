// The 34 block-check kinds of the Write Check Sum and Test Check Sum steps: CRCs over six
// tables built at compile time (so shared by every channel without a lock), sums, LRCs, XORs,
// message lengths and a few device-specific checks.
#pragma once

#include <cstdint>
#include <span>

namespace nx::txndrv {

inline constexpr int kChecksumKindCount = 34;

// The kind of Custom #7, which leaves two work bytes behind the covered ones.
inline constexpr int kChecksumCrc8AndSum = 14;

// Bits of the result the step keeps (8, 16 or 32); 0 for a kind outside 0..33.
unsigned ChecksumWidth(int kind);

// The check of `bytes`; a CRC comes with its register's bytes in reverse order. 0 for a kind
// outside 0..33.
std::uint32_t ComputeChecksum(int kind, std::span<const std::uint8_t> bytes);

}  // namespace nx::txndrv
