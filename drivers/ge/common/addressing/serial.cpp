/*
 * Sets up the address check for the serial drivers and turns a checked address into its place in a
 * fixed 128-byte window. The device functions supply the model list, grammar and block size, and
 * the check's block number and offset then feed the placement, whose window base goes into the
 * block key.
 */
#include "drivers/ge/common/addressing/serial.h"

#include "drivers/kit/blocks/block_placement.h"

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
  // Discrete offsets already count bytes, while word offsets count registers and are doubled for
  // the byte offset. Register block 1 with offset 35 gives window base 64 and byte offset 70.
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
  // The serial memory types (up to R strings) fit sixteen areas a device.
  return kit::BlockKey(deviceNumber, static_cast<std::uint32_t>(address.memoryType),
                       GeSerialPlacementOf(address).windowBase, 16);
}

}  // namespace nx::ge
