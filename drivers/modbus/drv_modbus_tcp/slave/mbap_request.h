// The MBAP header of a request as the driver's Modbus server reads it, and the header of its
// reply. The server takes request PDUs up to kMaxRequestPdu bytes; longer ones, and requests of
// another protocol, are skipped by their announced length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/mbap_framing.h"

namespace nx::modbus_slave {

inline constexpr std::size_t kMaxRequestPdu = 511;

struct MbapRequestHeader : modbus::MbapHeader {
  // A length field of 0 announces nothing, not even the unit: the stream cannot go on.
  bool EndsStream() const { return length == 0; }
  // A request the server answers; others are skipped.
  bool Served() const { return protocol == 0 && PduLength() <= kMaxRequestPdu; }
};

// Reads the 7 header bytes; false when fewer are given.
bool ReadRequestHeader(std::span<const std::uint8_t> bytes, MbapRequestHeader& header);

// The reply ADU for a reply PDU: the request's transaction and unit, protocol 0; its length,
// 0 when the PDU is empty or too long.
std::size_t WrapReply(const MbapRequestHeader& request, std::span<const std::uint8_t> pdu, std::span<std::uint8_t> adu);

}  // namespace nx::modbus_slave
