/*
 * Moves MBAP headers between the wire and the server's request type, leaving the byte layout to
 * the shared framing code.
 */
#include "drivers/modbus/drv_modbus_tcp/slave/mbap_request.h"

#include "drivers/protocols/modbus/mbap_framing.h"

namespace nx::modbus_slave {

bool ReadRequestHeader(std::span<const std::uint8_t> bytes, MbapRequestHeader& header) {
  const std::optional<modbus::MbapHeader> read = modbus::ReadMbapHeader(bytes);
  if (!read) return false;
  // Assigns only the base part, which is enough because MbapRequestHeader adds rules but no data.
  static_cast<modbus::MbapHeader&>(header) = *read;
  return true;
}

std::size_t WrapReply(const MbapRequestHeader& request, std::span<const std::uint8_t> pdu,
                      std::span<std::uint8_t> adu) {
  return modbus::kMbapFraming.wrap({.transaction = request.transaction, .unit = request.unit}, pdu, adu);
}

}  // namespace nx::modbus_slave
