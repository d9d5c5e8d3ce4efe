// Undoubling and unstuffing on arbitrary received bytes: the first byte chooses the marker, the
// inserted byte and the index stuffing starts at. What is taken apart builds back to the same
// bytes, and any plain bytes survive a round trip.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/common/byte_stuffing.h"
#include "drivers/protocols/common/checksums.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  using namespace nx::protocols;
  const std::uint8_t marker = data[0];
  const std::uint8_t inserted = data[1];
  const std::size_t from = data[0] % 4;
  const std::span<const std::uint8_t> bytes(data + 2, size - 2);
  const std::uint8_t set[] = {marker, inserted};

  if (const auto plain = UndoubleBytes(bytes, set)) {
    if (DoubleBytes(*plain, set) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) __builtin_trap();
  }
  if (UndoubleBytes(DoubleBytes(bytes, set), set) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {
    __builtin_trap();
  }
  if (const auto plain = UnstuffAfterMarker(bytes, marker, inserted, from)) {
    if (StuffAfterMarker(*plain, marker, inserted, from) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {
      __builtin_trap();
    }
  }
  const auto stuffed = StuffAfterMarker(bytes, marker, inserted, from);
  if (UnstuffAfterMarker(stuffed, marker, inserted, from) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {
    __builtin_trap();
  }
  static_cast<void>(RotatingXor(bytes, (marker & 1) != 0 ? XorRotation::LeftAfterXor : XorRotation::RightBeforeXor));
  return 0;
}
