// EGD datagrams of any bytes: the header read must neither crash nor read out of bounds, and a
// packet built again from what was read gives back the datagram's header and data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "drivers/protocols/ge/egd_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::protocols::ge;
  const std::span<const std::uint8_t> datagram(data, size);
  const std::optional<EgdHeader> header = ReadEgdHeader(datagram);
  if (!header) return 0;
  const std::span<const std::uint8_t> image = EgdData(datagram);
  const std::vector<std::uint8_t> again = BuildEgdPacket(*header, image);
  // What the reader takes of the header (the first 22 bytes) and the data up to 1400 bytes.
  for (std::size_t i = 0; i < 22; ++i) {
    if (again[i] != data[i]) std::abort();
  }
  for (std::size_t i = 0; i < again.size() - kEgdHeaderBytes; ++i) {
    if (again[kEgdHeaderBytes + i] != image[i]) std::abort();
  }
  return 0;
}
