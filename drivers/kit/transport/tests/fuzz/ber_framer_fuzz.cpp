// The BER length framer, picked by the first byte, on untrusted bytes: a constructed tag
// (SEQUENCE, context tags) is cut by its BER length, a '$' line by its CR, any other first
// byte is bad; the first input byte chooses the size of each receive and the cap, the rest
// arrives as a byte stream.
#include <cstddef>
#include <cstdint>

#include "drivers/kit/transport/length_framers.h"
#include "drivers/kit/transport/tests/fuzz/framer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t maxFrame = 64 + static_cast<std::size_t>(data[0] >> 4) * 32;
  const nx::kit::LengthCallbackFramer ber(nx::kit::BerFrameLength, maxFrame);
  const std::uint8_t cr[] = {'\r'};
  const nx::kit::TerminatorFramer line(cr, maxFrame);
  const nx::kit::FramerByFirstByte framer(
      {{.value = 0x20, .mask = 0x20, .framer = &ber}, {.value = '$', .mask = 0xFF, .framer = &line}});
  const std::size_t chunk = static_cast<std::size_t>(data[0] & 0xF) + 1;
  nx::kit::fuzz::PlayStream(framer, 2 * maxFrame, chunk, 1, maxFrame, {data + 1, size - 1});
  return 0;
}
