/*
 * Accepts a response header by protocol and PDU length: with the TCP limit of 512, 511 bytes pass.
 */
#include "drivers/kit/modbus_tcp/mbap_client_match.h"

#include "drivers/protocols/modbus/mbap_framing.h"

namespace nx::modbus {

bool HeaderInBounds(const MbapHeader& header, std::size_t pduLimit) {
  const std::size_t pduLength = header.PduLength();
  return header.protocol == kMbapProtocolId && pduLength != 0 && pduLength < pduLimit;
}

}  // namespace nx::modbus
