// The length-field framer on untrusted bytes: the first four bytes choose its header (length,
// the field's offset, width and byte order, an adjustment) and the size of each receive; the
// rest arrives as a byte stream.
#include <cstddef>
#include <cstdint>

#include "drivers/kit/transport/tests/fuzz/framer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  constexpr std::size_t kWidths[] = {1, 2, 4};
  const std::size_t width = kWidths[data[0] % 3];
  const std::size_t header = width + (data[0] >> 2 & 0x7);
  const std::size_t offset = header - width - (data[1] & 0x7) % (header - width + 1);
  const auto adjust = static_cast<std::ptrdiff_t>(static_cast<std::int8_t>(data[2]));
  constexpr std::size_t kMinFrame = 2;
  constexpr std::size_t kMaxFrame = 300;
  const nx::kit::LengthFieldFramer framer({.headerLength = header,
                                           .offset = offset,
                                           .width = width,
                                           .bigEndian = (data[1] & 0x80) != 0,
                                           .adjust = adjust,
                                           .minFrame = kMinFrame,
                                           .maxFrame = kMaxFrame});
  const std::size_t chunk = std::size_t{data[3]} + 1;
  nx::kit::fuzz::PlayStream(framer, 2 * kMaxFrame, chunk, std::max(kMinFrame, header), kMaxFrame, {data + 4, size - 4});
  return 0;
}
