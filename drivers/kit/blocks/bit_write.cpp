#include "drivers/kit/blocks/bit_write.h"

#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::kit {

std::optional<std::span<const std::uint8_t>> ValidBlockWord(const CScanTag& record, const void* tagData,
                                                            std::size_t wordBytes) {
  if (!record.flags.lastReadGood || record.flags.isArray || tagData == nullptr) return std::nullopt;
  return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(tagData), wordBytes);
}

}  // namespace nx::kit
