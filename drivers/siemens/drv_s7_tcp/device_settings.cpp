#include "drivers/siemens/drv_s7_tcp/device_settings.h"

#include "drivers/siemens/drv_s7_tcp/models.h"

namespace nx::s7tcp {
namespace {

constexpr std::array<std::int32_t, 6> kBlockSizes{8, 16, 32, 64, 128, kNetLinkBlockSize};

}  // namespace

std::span<const std::int32_t> BlockSizesOf(int model) {
  const std::span<const std::int32_t> all(kBlockSizes);
  return IsNetLinkModel(model) ? all : all.first(kBlockSizes.size() - 1);
}

std::int32_t ShownBlockSize(std::int32_t stored, int model) {
  if (IsNetLinkModel(model) && stored == kDirectBlockSize) return kNetLinkBlockSize;
  if (!IsNetLinkModel(model) && stored == kNetLinkBlockSize) return kDirectBlockSize;
  return stored;
}

std::int32_t DefaultBlockSize(int model) { return IsNetLinkModel(model) ? kNetLinkBlockSize : kDirectBlockSize; }

bool IsValidRack(std::int64_t rack) { return rack >= 0 && rack <= kHighestRack; }
bool IsValidSlot(std::int64_t slot) { return slot >= kLowestSlot && slot <= kHighestSlot; }

std::uint32_t UsableSocketTimeout(std::uint32_t registryValue) {
  return registryValue == 0 ? kDefaultSocketTimeoutMs : registryValue;
}

}  // namespace nx::s7tcp
