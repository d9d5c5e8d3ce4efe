// The stream client's receive path on a real TCP connection, its bytes and timing from the
// fuzzer (link_fuzz.h).
#include <cstddef>
#include <cstdint>

#include "drivers/kit/transport/stream_client.h"
#include "drivers/kit/transport/tests/fuzz/link_fuzz.h"
#include "tests/sim/fuzz_input_limit.h"

// Inputs of at most 256 bytes, dozens of the rig's commands each: every command costs a round
// of the link's loop, and a new link connects for each input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  nx::sim::LimitInputLength(256, *argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto* const fuzz = new nx::kit::fuzz::LinkFuzz<nx::kit::StreamClient>(nx::net::Protocol::Tcp);
  fuzz->Play(data, size);
  return 0;
}
