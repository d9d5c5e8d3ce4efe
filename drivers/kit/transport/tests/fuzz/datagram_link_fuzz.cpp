// The datagram client's receive path on a real UDP socket, its datagrams and timing from the
// fuzzer (link_fuzz.h): one frame a datagram, several, or frames across datagrams.
#include <cstddef>
#include <cstdint>

#include "drivers/kit/transport/datagram_client.h"
#include "drivers/kit/transport/tests/fuzz/link_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto* const fuzz = new nx::kit::fuzz::LinkFuzz<nx::kit::DatagramClient>(nx::net::Protocol::Udp);
  fuzz->Play(data, size);
  return 0;
}
