// The Ethernet Global Data packet: one UDP datagram carrying an exchange's image behind a
// 32-byte header (little-endian numbers; the producer ID is an IPv4 address in network byte
// order, as it stands in the datagram).
//
//   0  PDU type (13)          1  PDU version (1)        2  request ID (u16)
//   4  producer ID (4 bytes)  8  exchange ID (u32)     12  time stamp seconds (u32)
//  16  nanoseconds (u32)     20  status (u16; bit 0: the data is out of date)
//  22  configuration signature and reserved (10 bytes)  32  the data, at most 1400 bytes
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::protocols::ge {

inline constexpr std::uint16_t kEgdPort = 18246;
inline constexpr std::size_t kEgdHeaderBytes = 32;
inline constexpr std::size_t kEgdMaxDataBytes = 1400;
inline constexpr std::uint8_t kEgdPduType = 13;
inline constexpr std::uint8_t kEgdPduVersion = 1;
inline constexpr std::uint32_t kEgdGroups = 32;

// The multicast group 224.0.7.g (g from 1 to 32) in host byte order.
constexpr std::uint32_t EgdGroupAddress(std::uint32_t group) { return 0xE0000700u + group; }

struct EgdHeader {
  std::uint8_t pduType = kEgdPduType;
  std::uint8_t pduVersion = kEgdPduVersion;
  std::uint16_t requestId = 0;
  std::uint32_t producerId = 0;  // network byte order
  std::uint32_t exchangeId = 0;
  std::uint32_t seconds = 0;
  std::uint32_t nanoseconds = 0;
  std::uint16_t status = 0;

  bool OutOfDate() const { return (status & 1) != 0; }
};

// The header and the data (cut to 1400 bytes) of a packet to send.
std::vector<std::uint8_t> BuildEgdPacket(const EgdHeader& header, std::span<const std::uint8_t> data);

// The header of a received datagram; nothing when it is shorter than the header. The data is
// what follows the header (possibly nothing).
std::optional<EgdHeader> ReadEgdHeader(std::span<const std::uint8_t> datagram);
inline std::span<const std::uint8_t> EgdData(std::span<const std::uint8_t> datagram) {
  return datagram.size() > kEgdHeaderBytes ? datagram.subspan(kEgdHeaderBytes) : std::span<const std::uint8_t>{};
}

}  // namespace nx::protocols::ge
