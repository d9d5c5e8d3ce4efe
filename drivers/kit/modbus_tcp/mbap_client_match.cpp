#include "drivers/kit/modbus_tcp/mbap_client_match.h"

#include "drivers/protocols/modbus/mbap_framing.h"

namespace nx::modbus {

HeaderMatch MatchHeader(const MbapHeader& header, TransactionIds ids, std::size_t pduLimit) {
  const std::size_t pduLength = header.PduLength();
  if (header.protocol != kMbapProtocolId || pduLength == 0 || pduLength >= pduLimit) return HeaderMatch::Bad;
  if (header.transaction == ids.current) return HeaderMatch::Current;
  if (header.transaction == ids.previous) return HeaderMatch::Previous;
  return HeaderMatch::Bad;
}

}  // namespace nx::modbus
