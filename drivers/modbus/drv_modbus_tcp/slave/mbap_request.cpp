#include "drivers/modbus/drv_modbus_tcp/slave/mbap_request.h"

#include "drivers/protocols/modbus/mbap_framing.h"
#include "platform/bytes/byte_reader.h"

namespace nx::modbus_slave {

bool ReadRequestHeader(std::span<const std::uint8_t> bytes, MbapRequestHeader& header) {
  ByteReader r{bytes.first(std::min(bytes.size(), modbus::kMbapHeaderLength))};
  return r.u16be(header.transaction) && r.u16be(header.protocol) && r.u16be(header.lengthField) && r.u8(header.unit);
}

std::size_t WrapReply(const MbapRequestHeader& request, std::span<const std::uint8_t> pdu,
                      std::span<std::uint8_t> adu) {
  return modbus::kMbapFraming.wrap({.transaction = request.transaction, .unit = request.unit}, pdu, adu);
}

}  // namespace nx::modbus_slave
