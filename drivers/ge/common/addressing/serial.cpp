#include "drivers/ge/common/addressing/serial.h"

namespace nx::ge {
namespace {

constexpr int kWindowRegisters = kGeSerialWindowBytes / 2;

}  // namespace

GeAddressDevice GeSerialDevice(int modelIndex) {
  return {.models = GeSerialModels(),
          .modelIndex = modelIndex,
          .blockSize = kGeSerialWindowBytes,
          .grammar = kGeSerialGrammar};
}

GeAddressDevice GeSerialDeviceOfModel(std::u16string_view modelName) {
  return GeSerialDevice(GeModelIndex(GeSerialModels(), modelName));
}

GeSerialPlacement GeSerialPlacementOf(const _tagGEADDRESS& address) {
  const auto offset = static_cast<std::uint16_t>(address.offsetInBlock);
  const auto block = static_cast<std::uint16_t>(address.blockNumber);
  if (address.discrete) {
    return {.windowBase = static_cast<std::uint16_t>(block * kGeSerialWindowBytes),
            .offsetInWindow = offset,
            .offsetInBlock = offset};
  }
  return {.windowBase = static_cast<std::uint16_t>(block * kWindowRegisters),
          .offsetInWindow = offset,
          .offsetInBlock = static_cast<std::uint16_t>(offset * 2)};
}

std::uint32_t GeSerialBlockKey(int deviceNumber, const _tagGEADDRESS& address) {
  const std::uint32_t device = static_cast<std::uint32_t>(deviceNumber) << 4;
  const std::uint32_t memory = static_cast<std::uint32_t>(address.memoryType);
  return ((device | memory) << 16) | GeSerialPlacementOf(address).windowBase;
}

}  // namespace nx::ge
