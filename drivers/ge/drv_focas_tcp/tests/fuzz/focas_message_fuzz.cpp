// A slave device's copy of an unsolicited message on arbitrary input: the first byte gives
// the device's area count, the next six its area sizes, the next seven the descriptor's
// count and sizes; the rest fills the receive buffers. The copy must take the message only
// when count and sizes match, and then hold each area's bytes at its places and nothing past.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/contract/focas_api.h"
#include "drivers/ge/drv_focas_tcp/slave_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 14;
  if (size < kHeader) return 0;
  const auto sizeAt = [&](std::size_t at) { return static_cast<int>(data[at] | (data[at + 1] & 0x07) << 8); };
  nx::focas_tcp::DeviceSettings settings;
  settings.areaCount = static_cast<std::uint16_t>(data[0] % 5);
  for (std::size_t i = 0; i < nx::focas_tcp::kMaxDataAreas; ++i) {
    const int length = sizeAt(1 + 2 * i);
    settings.areas[i] = {5, static_cast<std::int16_t>(100 * i), static_cast<std::int16_t>(100 * i + length - 1)};
  }
  std::array<std::vector<BYTE>, focas::kUnsolicitedAreas> buffers;
  focas::UnsolicitedMessage descriptor{};
  descriptor.areaCount = static_cast<std::int16_t>(data[7] % 5);
  std::size_t at = kHeader;
  for (std::size_t i = 0; i < focas::kUnsolicitedAreas; ++i) {
    buffers[i].assign(focas::kUnsolicitedAreaBytes, 0);
    const std::size_t take = std::min(size - at, buffers[i].size());
    std::memcpy(buffers[i].data(), data + at, take);
    at += take;
    descriptor.areas[i].size = static_cast<std::int16_t>(sizeAt(8 + 2 * i));
    descriptor.areas[i].buffer = buffers[i].data();
  }
  nx::focas_tcp::SlaveData copy(settings);
  const bool stored = copy.StoreMessage(descriptor);
  if (stored != copy.Valid()) __builtin_trap();
  for (int i = 0; i < copy.AreaCount(); ++i) {
    const nx::focas_tcp::DataArea& area = settings.areas[static_cast<std::size_t>(i)];
    const int length = area.end - area.start + 1;
    if (copy.GetDataPointer(i, area.start - 1) != nullptr ||
        copy.GetDataPointer(i, area.start + std::max(length, 0)) != nullptr) {
      __builtin_trap();
    }
    if (!stored) continue;
    for (int n = 0; n < length; ++n) {
      const BYTE* place = copy.GetDataPointer(i, area.start + n);
      if (place == nullptr || *place != buffers[static_cast<std::size_t>(i)][static_cast<std::size_t>(n)]) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
