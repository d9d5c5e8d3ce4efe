#include "drivers/protocols/ge/egd_packet.h"

#include <algorithm>
#include <cstring>

namespace nx::protocols::ge {
namespace {

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
std::uint32_t GetLe(std::span<const std::uint8_t> in, std::size_t at, std::size_t bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value |= std::uint32_t{in[at + i]} << (8 * i);
  return value;
}

}  // namespace

std::vector<std::uint8_t> BuildEgdPacket(const EgdHeader& header, std::span<const std::uint8_t> data) {
  const std::size_t size = std::min(data.size(), kEgdMaxDataBytes);
  std::vector<std::uint8_t> packet;
  packet.reserve(kEgdHeaderBytes + size);
  packet.push_back(header.pduType);
  packet.push_back(header.pduVersion);
  PutLe(packet, header.requestId, 2);
  const auto* producer = reinterpret_cast<const std::uint8_t*>(&header.producerId);
  packet.insert(packet.end(), producer, producer + 4);
  PutLe(packet, header.exchangeId, 4);
  PutLe(packet, header.seconds, 4);
  PutLe(packet, header.nanoseconds, 4);
  PutLe(packet, header.status, 2);
  packet.resize(kEgdHeaderBytes, 0);
  packet.insert(packet.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
  return packet;
}

std::optional<EgdHeader> ReadEgdHeader(std::span<const std::uint8_t> datagram) {
  if (datagram.size() < kEgdHeaderBytes) return std::nullopt;
  EgdHeader header;
  header.pduType = datagram[0];
  header.pduVersion = datagram[1];
  header.requestId = static_cast<std::uint16_t>(GetLe(datagram, 2, 2));
  std::memcpy(&header.producerId, datagram.data() + 4, 4);
  header.exchangeId = GetLe(datagram, 8, 4);
  header.seconds = GetLe(datagram, 12, 4);
  header.nanoseconds = GetLe(datagram, 16, 4);
  header.status = static_cast<std::uint16_t>(GetLe(datagram, 20, 2));
  return header;
}

}  // namespace nx::protocols::ge
