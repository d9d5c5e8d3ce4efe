#include "drivers/protocols/modbus/mbap_framing.h"

#include <algorithm>

#include "platform/bytes/byte_order.h"
#include "platform/bytes/byte_reader.h"

namespace nx::modbus {
namespace {

// Bytes before the length field's count starts (transaction, protocol, length).
constexpr std::size_t kBeforeUnit = 6;

// Whether the header's protocol and length allow a frame, before any of its body is read.
Cause HeadCause(const MbapHeader& head) {
  if (head.protocol != kMbapProtocolId) return Cause::BadProtocol;
  if (head.length < kMbapMinLengthField) return Cause::Short;
  if (head.length > kMbapMaxLengthField) return Cause::TooLong;
  return Cause::Ok;
}

std::size_t Wrap(const AduHeader& header, std::span<const std::uint8_t> pdu, std::span<std::uint8_t> adu) {
  const std::size_t length = kMbapHeaderLength + pdu.size();
  if (pdu.empty() || pdu.size() > kMaxPduLength || adu.size() < length) return 0;
  bytes::StoreUnsigned<bytes::ByteOrder::Big>(header.transaction, adu.data());
  bytes::StoreUnsigned<bytes::ByteOrder::Big>(kMbapProtocolId, adu.data() + 2);
  bytes::StoreUnsigned<bytes::ByteOrder::Big>(static_cast<std::uint16_t>(1 + pdu.size()), adu.data() + 4);
  adu[6] = header.unit;
  std::copy(pdu.begin(), pdu.end(), adu.begin() + kMbapHeaderLength);
  return length;
}

Cause Check(std::span<const std::uint8_t> adu, AduHeader& header, std::span<const std::uint8_t>& pdu) {
  const std::optional<MbapHeader> head = ReadMbapHeader(adu);
  if (!head) return Cause::Short;
  if (const Cause cause = HeadCause(*head); cause != Cause::Ok) return cause;
  if (adu.size() - kBeforeUnit < head->length) return Cause::Short;
  if (adu.size() - kBeforeUnit > head->length) return Cause::TooLong;
  header = {.transaction = head->transaction, .unit = head->unit};
  pdu = adu.subspan(kMbapHeaderLength);
  return Cause::Ok;
}

Probe ProbeFrame(std::span<const std::uint8_t> buffered) {
  const std::optional<MbapHeader> head = ReadMbapHeader(buffered);
  if (!head) return {};
  if (const Cause cause = HeadCause(*head); cause != Cause::Ok) {
    return {.kind = Probe::Kind::Reject, .cause = cause};
  }
  const std::size_t length = kBeforeUnit + head->length;
  if (buffered.size() < length) return {};
  return {.kind = Probe::Kind::Frame, .length = length};
}

}  // namespace

const Framing kMbapFraming = {
    .headLength = kMbapHeaderLength,
    .tailLength = 0,
    .maxAduLength = kMbapMaxAduLength,
    .hasTransaction = true,
    .wrap = Wrap,
    .check = Check,
};

std::optional<MbapHeader> ReadMbapHeader(std::span<const std::uint8_t> adu) {
  MbapHeader head;
  bytes::ByteReader r{adu};
  if (!(r.u16be(head.transaction) && r.u16be(head.protocol) && r.u16be(head.length) && r.u8(head.unit))) {
    return std::nullopt;
  }
  return head;
}

FeedResult MbapAssembler::Feed(std::uint8_t byte) { return m_buffer.Feed(byte, ProbeFrame); }

}  // namespace nx::modbus
