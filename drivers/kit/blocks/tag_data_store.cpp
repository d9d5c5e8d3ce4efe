#include "drivers/kit/blocks/tag_data_store.h"

#include <algorithm>

#include "drivers/protocols/common/bits.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::kit {

bool StoreTagBits(CScanTag& record, std::span<const BYTE> data, std::size_t firstBit, std::size_t count) {
  auto* target = static_cast<BYTE*>(FwGetTagData(&record));
  if (target == nullptr) return false;
  const std::size_t stored = std::min(count, 8 * data.size());
  protocols::CopyPackedBits(data, stored, {target, protocols::PackedBitBytes(firstBit + stored)}, firstBit);
  return true;
}

bool StoreTagBytes(CScanTag& record, std::span<const BYTE> data) {
  auto* target = static_cast<BYTE*>(FwGetTagData(&record));
  if (target == nullptr) return false;
  std::copy_n(data.begin(), std::min(data.size(), static_cast<std::size_t>(std::max(record.dataSize, 0))), target);
  return true;
}

}  // namespace nx::kit
