// The length-field framer with a field of ASCII digits and a NUL trailer on untrusted bytes:
// the first byte chooses the field's digits and offset and whether a trailer ends the frame,
// the second an adjustment, the third the size of each receive; the rest arrives as a byte
// stream.
#include <cstddef>
#include <cstdint>

#include "drivers/kit/transport/tests/fuzz/framer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t digits = data[0] % 5 + 1;
  const std::size_t offset = data[0] >> 3 & 0x7;
  const std::size_t header = offset + digits + (data[0] >> 6 & 0x1) * 16;
  constexpr std::size_t kMaxFrame = 400;
  const nx::kit::LengthFieldFramer framer({.headerLength = header,
                                           .offset = offset,
                                           .width = digits,
                                           .adjust = static_cast<std::int8_t>(data[1]),
                                           .minFrame = 1,
                                           .maxFrame = kMaxFrame,
                                           .asciiDigits = true,
                                           .trailer = (data[0] & 0x80) != 0 ? 0 : -1});
  const std::size_t chunk = std::size_t{data[2]} + 1;
  nx::kit::fuzz::PlayStream(framer, 2 * kMaxFrame, chunk, header, kMaxFrame, {data + 3, size - 3});
  return 0;
}
