// CRC-32 as IEEE 802.3 has it: reflected polynomial 0xEDB88320, initial value 0xFFFFFFFF,
// final complement ("123456789" gives 0xCBF43926).
#pragma once

#include <cstdint>
#include <span>

#include "platform/bytes/crc.h"

namespace nx::memtags {

inline std::uint32_t Crc32(std::span<const std::uint8_t> bytes) { return nx::bytes::kCrc32Table.Compute(bytes); }

}  // namespace nx::memtags
