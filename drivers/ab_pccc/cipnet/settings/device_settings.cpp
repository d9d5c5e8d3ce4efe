#include "drivers/ab_pccc/cipnet/settings/device_settings.h"

namespace nx::cipnet {

std::uint32_t UsableArrayBlockSize(std::uint32_t size) {
  return size == 0 || size > kArrayBlockSizes.back() ? kDefaultArrayBlockSize : size;
}

int TimeoutMultiplierCode(std::uint32_t watchdogSeconds, std::uint32_t rpiMicroseconds) {
  const std::uint32_t rpiMs = rpiMicroseconds / 1000;
  if (rpiMs == 0) return 0;
  const std::uint64_t intervals = std::uint64_t{watchdogSeconds} * 1000 / rpiMs;
  for (int code = 1, count = 8; code <= 7; ++code, count *= 2) {
    if (intervals == static_cast<std::uint64_t>(count)) return code;
  }
  return 0;
}

}  // namespace nx::cipnet
