// The stream client's receive path on a real TCP connection, its bytes and timing from the
// fuzzer (link_fuzz.h).
#include <cstddef>
#include <cstdint>

#include "drivers/kit/transport/stream_client.h"
#include "drivers/kit/transport/tests/fuzz/link_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto* const fuzz = new nx::kit::fuzz::LinkFuzz<nx::kit::StreamClient>(nx::net::Protocol::Tcp);
  fuzz->Play(data, size);
  return 0;
}
