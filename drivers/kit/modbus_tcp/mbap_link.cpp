/*
 * Cuts responses out of the stream by their MBAP length field, and lets a frame reach the
 * transaction number check only once its header has passed.
 */
#include "drivers/kit/modbus_tcp/mbap_link.h"

#include "drivers/protocols/modbus/mbap_framing.h"

namespace nx::modbus {

// With a 7-byte header and a PDU limit of 254, frames run from 8 to 260 bytes.
kit::LengthField MbapLengthField(std::size_t pduLimit) {
  // The length field counts the unit byte that ends the header, and the PDU.
  return {.headerLength = kMbapHeaderLength - 1,
          .offset = 4,
          .width = 2,
          .bigEndian = true,
          .adjust = 0,
          .minFrame = kMbapHeaderLength + 1,
          .maxFrame = kMbapHeaderLength + pduLimit - 1};
}

void MbapMatcher::OnRequest(std::span<const std::uint8_t> request) {
  if (const std::optional<MbapHeader> header = ReadMbapHeader(request)) m_transactions.Expect(header->transaction);
}

kit::Matcher::Verdict MbapMatcher::Judge(std::span<const std::uint8_t> frame) {
  const std::optional<MbapHeader> header = ReadMbapHeader(frame);
  // The header is checked first, so a matching identifier cannot rescue a malformed frame.
  if (!header || !HeaderInBounds(*header, m_pduLimit)) return Verdict::FailTry;
  return m_transactions.Judge(frame);
}

}  // namespace nx::modbus
