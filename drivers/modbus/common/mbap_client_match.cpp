/*
 * Sorts responses by transaction ID and declared length, for a TCP byte stream and for single
 * datagrams. Both paths share MatchHeader and differ in the PDU limit they pass.
 */
#include "drivers/modbus/common/mbap_client_match.h"

#include "drivers/protocols/modbus/mbap_framing.h"

namespace nx::modbus {

HeaderMatch MatchHeader(const MbapHeader& header, TransactionIds ids, std::size_t pduLimit) {
  const std::size_t pduLength = header.PduLength();
  // The limit itself is excluded: over UDP it is 512 - 7 = 505, so the longest PDU is 504 bytes
  // and the frame 511.
  if (header.protocol != kMbapProtocolId || pduLength == 0 || pduLength >= pduLimit) return HeaderMatch::Bad;
  if (header.transaction == ids.current) return HeaderMatch::Current;
  if (header.transaction == ids.previous) return HeaderMatch::Previous;
  return HeaderMatch::Bad;
}

TcpReply ReadTcpReply(MbapByteSource& source, TransactionIds ids, std::span<std::uint8_t, kMbapClientBufferSize> pdu) {
  for (;;) {
    std::uint8_t headBytes[kMbapHeaderLength];
    if (!source.ReceiveExactly(headBytes)) return {};
    const MbapHeader header = ReadMbapHeader(headBytes).value();
    const std::size_t pduLength = header.PduLength();
    switch (MatchHeader(header, ids, kMbapTcpPduLimit)) {
      case HeaderMatch::Current:
        // MatchHeader has already kept pduLength below the buffer size, so first() stays in range.
        if (!source.ReceiveExactly(pdu.first(pduLength))) return {};
        return {.outcome = ReplyOutcome::Matched, .pduLength = pduLength};
      case HeaderMatch::Previous:
        // Read into the same buffer: its contents only count once a current answer is there.
        if (!source.ReceiveExactly(pdu.first(pduLength))) return {};
        continue;
      case HeaderMatch::Bad:
        // The PDU bytes are still unread in the source; declaredPdu tells the caller how many to
        // expect.
        return {.outcome = ReplyOutcome::Bad, .declaredPdu = pduLength};
    }
  }
}

UdpReply MatchDatagram(std::span<const std::uint8_t> datagram, TransactionIds ids) {
  // An empty span from a failed receive also ends here, as Bad.
  if (datagram.size() < kMbapHeaderLength || datagram.size() > kMbapClientBufferSize) return {};
  const MbapHeader header = ReadMbapHeader(datagram).value();
  const auto body = datagram.subspan(kMbapHeaderLength);
  switch (MatchHeader(header, ids, kMbapUdpPduLimit)) {
    case HeaderMatch::Current:
      // A header declaring 5 PDU bytes needs exactly 5 after it; 4 or 6 give Incomplete.
      if (body.size() != header.PduLength()) return {.match = DatagramMatch::Incomplete};
      return {.match = DatagramMatch::Matched, .pdu = body};
    case HeaderMatch::Previous:
      return {.match = DatagramMatch::Previous};
    case HeaderMatch::Bad:
      break;
  }
  return {};
}

}  // namespace nx::modbus
