/*
 * Builds and checks the ISO transport packets that carry S7 messages over TCP. A connection starts
 * with ConnectionRequest, whose answer goes to CheckConnectionConfirm; after that DataPacket wraps
 * each message. Incoming packets pass through TpktLength and Tpdu first, so the later checks work
 * on a packet whose stated length is its real one. The source reference ties an answer to its
 * request.
 */
#include "drivers/protocols/s7/iso_transport.h"

#include <algorithm>

#include "platform/bytes/byte_reader.h"

namespace nx::protocols::s7 {
namespace {

constexpr std::uint8_t kTpduSizeParameter = 0xC0;
constexpr std::uint8_t kTpduSize512 = 0x09;
constexpr std::uint8_t kCallingTsapParameter = 0xC1;
constexpr std::uint8_t kCalledTsapParameter = 0xC2;

void PutBig16(Frame& frame, std::uint16_t value) {
  frame.push_back(static_cast<std::uint8_t>(value >> 8));
  frame.push_back(static_cast<std::uint8_t>(value));
}

// The packet's TPDU after its TPKT header, when the header's length is the packet's.
std::optional<bytes::ByteReader> Tpdu(std::span<const std::uint8_t> packet) {
  const std::optional<std::size_t> length = TpktLength(packet);
  // The packet must be exactly one TPKT: trailing bytes are refused just like missing ones.
  if (!length || *length != packet.size()) return std::nullopt;
  return bytes::ByteReader(packet.subspan(kTpktHeaderBytes));
}

}  // namespace

std::optional<std::size_t> TpktLength(std::span<const std::uint8_t> header) {
  // The size is tested first, as the bytes read below lie within the header.
  if (header.size() < kTpktHeaderBytes || header[0] != kTpktVersion) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(header[2]) << 8 | header[3];
  if (length < kShortestTpkt || length > kLongestTpkt) return std::nullopt;
  return length;
}

std::uint16_t CpuCalledTsap(std::uint32_t linkType, std::uint8_t rack, std::uint8_t slot) {
  // The link type is the high byte, the rack the top three bits of the low byte and the slot the
  // other five: type 3, rack 1, slot 3 gives 0x0323.
  return static_cast<std::uint16_t>((linkType & 0xFF) << 8 | ((rack & 0x07) << 5) | (slot & 0x1F));
}

Frame ConnectionRequest(std::uint16_t sourceReference, std::uint16_t callingTsap, std::uint16_t calledTsap) {
  // The lengths are fixed: 22 bytes in all, of which 17 follow the 4-byte TPKT header and the
  // length indicator itself. Adding or resizing a parameter means changing both.
  Frame frame{kTpktVersion, 0x00, 0x00, 22, 17, kTpduConnectionRequest, 0x00, 0x00};
  PutBig16(frame, sourceReference);
  frame.insert(frame.end(), {0x00, kTpduSizeParameter, 0x01, kTpduSize512, kCallingTsapParameter, 0x02});
  PutBig16(frame, callingTsap);
  frame.insert(frame.end(), {kCalledTsapParameter, 0x02});
  PutBig16(frame, calledTsap);
  return frame;
}

ConnectionConfirm CheckConnectionConfirm(std::span<const std::uint8_t> packet, std::uint16_t sourceReference) {
  ConnectionConfirm confirm;
  // An error TPDU is looked for first, since the checks below would turn it away without its
  // cause.
  if (const std::optional<std::uint8_t> cause = ErrorTpduCause(packet, sourceReference)) {
    confirm.verdict = TransportVerdict::Refused;
    confirm.cause = *cause;
    return confirm;
  }
  std::optional<bytes::ByteReader> tpdu = Tpdu(packet);
  std::uint8_t indicator = 0;
  std::uint8_t code = 0;
  std::uint16_t destination = 0;
  std::uint8_t classOptions = 0;
  // Each read moves the reader on, so the order of these tests is the order of the fields. The
  // indicator does not count itself: a 22-byte packet needs 17. The destination must be the
  // reference sent in the request.
  if (!tpdu || !tpdu->u8(indicator) || indicator != packet.size() - kTpktHeaderBytes - 1 || !tpdu->u8(code) ||
      code != kTpduConnectionConfirm || !tpdu->u16be(destination) || destination != sourceReference ||
      !tpdu->u16be(confirm.remoteReference) || !tpdu->u8(classOptions) || classOptions != 0) {
    return confirm;
  }
  // The parameters: each a code, a length and its value, all within the TPDU.
  while (!tpdu->empty()) {
    std::uint8_t parameter = 0;
    std::uint8_t length = 0;
    // Parameters are stepped over without being judged. Each pass takes at least two bytes or
    // returns, so the loop ends.
    if (!tpdu->u8(parameter) || !tpdu->u8(length) || !tpdu->skip(length)) return confirm;
  }
  confirm.verdict = TransportVerdict::Good;
  return confirm;
}

std::optional<std::uint8_t> ErrorTpduCause(std::span<const std::uint8_t> packet, std::uint16_t sourceReference) {
  std::optional<bytes::ByteReader> tpdu = Tpdu(packet);
  std::uint8_t indicator = 0;
  std::uint8_t code = 0;
  std::uint16_t destination = 0;
  std::uint8_t cause = 0;
  // Nothing is returned for a packet of another kind or another connection, which lets the caller
  // go on to read it as a confirm.
  if (!tpdu || !tpdu->u8(indicator) || !tpdu->u8(code) || code != kTpduError || !tpdu->u16be(destination) ||
      destination != sourceReference || !tpdu->u8(cause)) {
    return std::nullopt;
  }
  return cause;
}

Frame DataPacket(std::span<const std::uint8_t> message) {
  // This must count the same seven header bytes as the array below, or the message would not fit
  // the frame exactly. A 25-byte message gives 32, sent as 0x00 0x20.
  const std::size_t length = kDataHeaderBytes + message.size();
  const std::uint8_t header[] = {
      kTpktVersion, 0x00,         static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 0x02,
      kTpduData,    kLastDataUnit};
  Frame frame(length);
  std::copy(std::begin(header), std::end(header), frame.begin());
  std::copy(message.begin(), message.end(), frame.begin() + std::size(header));
  return frame;
}

}  // namespace nx::protocols::s7
