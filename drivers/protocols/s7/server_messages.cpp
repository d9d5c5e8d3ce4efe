#include "drivers/protocols/s7/server_messages.h"

#include <algorithm>

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::protocols::s7 {
namespace {

constexpr std::uint8_t kItemSpecification = 0x12;
constexpr std::uint8_t kItemAddressLength = 0x0A;
constexpr std::uint8_t kSyntaxAny = 0x10;
constexpr std::uint8_t kEchoParameter = 0xC1;

// Sets the TPKT length of a packet built in place.
Frame Sealed(Frame frame) {
  frame[2] = static_cast<std::uint8_t>(frame.size() >> 8);
  frame[3] = static_cast<std::uint8_t>(frame.size());
  return frame;
}

Frame TpktStart() { return {kTpktVersion, 0x00, 0x00, 0x00}; }

}  // namespace

Frame ConnectConfirmFor(std::span<const std::uint8_t> requestTpdu) {
  Frame frame = TpktStart();
  frame.insert(frame.end(), requestTpdu.begin(), requestTpdu.end());
  frame[5] = kTpduConnectionConfirm;
  frame[6] = requestTpdu[4];
  frame[7] = requestTpdu[5];
  frame[8] = 0x00;
  frame[9] = 0x00;
  return Sealed(std::move(frame));
}

Frame DisconnectConfirm(std::uint16_t destination) {
  Frame frame = TpktStart();
  bytes::ByteWriter w(frame);
  w.u8(5);
  w.u8(kTpduDisconnectConfirm);
  w.u16be(destination);
  w.u16be(0x0001);
  return Sealed(std::move(frame));
}

Frame ErrorTpdu(std::uint16_t destination, std::uint8_t cause, std::span<const std::uint8_t> echoed) {
  const std::size_t echo = std::min<std::size_t>(echoed.size(), 0xFF - 6);
  Frame frame = TpktStart();
  bytes::ByteWriter w(frame);
  w.u8(static_cast<std::uint8_t>(echo + 6));
  w.u8(kTpduError);
  w.u16be(destination);
  w.u8(cause);
  w.u8(kEchoParameter);
  w.u8(static_cast<std::uint8_t>(echo));
  w.bytes(echoed.data(), echo);
  return Sealed(std::move(frame));
}

std::optional<JobHeader> ReadJobHeader(std::span<const std::uint8_t> message) {
  bytes::ByteReader r(message);
  JobHeader header;
  if (!r.u8(header.protocolId) || !r.u8(header.type) || !r.u16be(header.redundancy) || !r.u16be(header.pduReference) ||
      !r.u16be(header.parameterBytes) || !r.u16be(header.dataBytes)) {
    return std::nullopt;
  }
  return header;
}

std::optional<ItemAddress> ReadItemAddress(std::span<const std::uint8_t, kItemAddressBytes> item) {
  if (item[0] != kItemSpecification || item[1] != kItemAddressLength || item[2] != kSyntaxAny) return std::nullopt;
  ItemAddress address;
  address.transportSize = item[3];
  address.count = static_cast<std::uint16_t>(item[4] << 8 | item[5]);
  address.dataBlock = static_cast<std::uint16_t>(item[6] << 8 | item[7]);
  address.area = item[8];
  address.address = static_cast<std::uint32_t>(item[9] << 16 | item[10] << 8 | item[11]);
  return address;
}

std::size_t DataItemBytes(std::uint8_t dataTransportSize, std::uint16_t lengthField) {
  const bool countsBits = dataTransportSize == kDataBit || dataTransportSize == kDataBytes || dataTransportSize == 0x05;
  return countsBits ? (lengthField + 7u) / 8u : lengthField;
}

Frame AckPacket(const JobHeader& job, std::uint8_t type, std::uint16_t error, std::span<const std::uint8_t> parameters,
                std::span<const std::uint8_t> data) {
  Frame frame = TpktStart();
  bytes::ByteWriter w(frame);
  w.u8(0x02);
  w.u8(kTpduData);
  w.u8(kLastDataUnit);
  w.u8(job.protocolId);
  w.u8(type);
  w.u16be(0x0000);
  w.u16be(job.pduReference);
  w.u16be(static_cast<std::uint16_t>(parameters.size()));
  w.u16be(static_cast<std::uint16_t>(data.size()));
  w.u16be(error);
  w.bytes(parameters.data(), parameters.size());
  w.bytes(data.data(), data.size());
  return Sealed(std::move(frame));
}

}  // namespace nx::protocols::s7
