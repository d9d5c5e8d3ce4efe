#include "tests/sim/bacnet/bacnet_device_codec.h"

#include <algorithm>

#include "drivers/protocols/bacnet/datagrams.h"

namespace nx::sim {
namespace {

using nx::bacnet::Apdu;
using nx::bacnet::BvllFunction;
using nx::bacnet::PduType;

// The offset of the APDU in a frame with a plain NPDU (no addresses): BVLL 4, NPDU 2.
constexpr std::size_t kApduOffset = 6;

Bytes Frame(const Apdu& header, std::span<const std::uint8_t> data) {
  Bytes out;
  nx::bacnet::BeginBvll(out, BvllFunction::OriginalUnicastNpdu);
  nx::bacnet::WriteNpdu(out, std::nullopt, false);
  nx::bacnet::WriteApduHeader(out, header);
  out.insert(out.end(), data.begin(), data.end());
  nx::bacnet::FinishBvll(out);
  return out;
}

void PutObjectId(Bytes& out, std::uint8_t tag, std::uint32_t type, std::uint32_t instance) {
  const std::uint32_t id = (type << 22) | instance;
  out.insert(out.end(), {tag, static_cast<std::uint8_t>(id >> 24), static_cast<std::uint8_t>(id >> 16),
                         static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)});
}

// A context-tagged unsigned of up to four bytes at `data`: its value and length, or none.
std::optional<std::pair<std::uint32_t, std::size_t>> ReadContextUnsigned(std::span<const std::uint8_t> data,
                                                                         std::uint8_t tag) {
  if (data.empty() || (data[0] >> 4) != tag || (data[0] & 0x08) == 0) return std::nullopt;
  const std::size_t length = data[0] & 0x07;
  if (length == 0 || length > 4 || data.size() < 1 + length) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = 1; i <= length; ++i) value = (value << 8) | data[i];
  return std::make_pair(value, 1 + length);
}

}  // namespace

void BacnetDeviceCodec::SetProperty(std::uint32_t type, std::uint32_t instance, std::uint32_t property, Bytes value) {
  std::lock_guard lock(m_mutex);
  m_properties[{type, instance, property}] = std::move(value);
}

Bytes BacnetDeviceCodec::IAm() const {
  Bytes iAm;
  PutObjectId(iAm, 0xC4, 8, m_instance);
  iAm.insert(iAm.end(), {0x22, 0x05, 0xC4, 0x91, 0x00, 0x21, 0x0F});  // 1476 bytes, both, vendor 15
  return Frame({.type = PduType::UnconfirmedRequest, .serviceChoice = 0}, iAm);
}

Frames BacnetDeviceCodec::Answer(std::span<const std::uint8_t> request) {
  if (request.size() >= 4 && request[0] == nx::bacnet::kBacnetIp) {
    if (request[1] == static_cast<std::uint8_t>(BvllFunction::RegisterForeignDevice)) {
      const std::uint16_t code = registrationResult.load();
      return {Bytes{0x81, 0x00, 0x00, 0x06, static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)}};
    }
    if (request[1] == static_cast<std::uint8_t>(BvllFunction::DistributeBroadcastToNetwork)) {
      // The I-Am of the device behind the BBMD, as the BBMD forwards it.
      const Bytes iAm = IAm();
      const std::uint64_t from = forwardedFrom.load();
      Bytes forwarded;
      nx::bacnet::BeginBvll(forwarded, BvllFunction::ForwardedNpdu);
      const auto original =
          nx::bacnet::MakeBipAddress(static_cast<std::uint32_t>(from >> 16), static_cast<std::uint16_t>(from));
      forwarded.insert(forwarded.end(), original.begin(), original.end());
      forwarded.insert(forwarded.end(), iAm.begin() + 4, iAm.end());
      nx::bacnet::FinishBvll(forwarded);
      return {forwarded};
    }
  }
  nx::bacnet::Datagram datagram;
  if (nx::bacnet::DecodeDatagram(request, datagram) != nx::bacnet::DatagramResult::Ok || !datagram.apdu) return {};
  const Apdu& apdu = *datagram.apdu;
  if (apdu.type == PduType::ConfirmedRequest && apdu.serviceChoice == 12) return AnswerRead(apdu.invokeId, apdu.data);
  if (apdu.type == PduType::UnconfirmedRequest && apdu.serviceChoice == 8) return {IAm()};
  return {};
}

Frames BacnetDeviceCodec::AnswerRead(std::uint8_t invokeId, std::span<const std::uint8_t> data) {
  const auto object = ReadContextUnsigned(data, 0);
  if (!object) return {};
  const auto property = ReadContextUnsigned(data.subspan(object->second), 1);
  if (!property) return {};
  const std::uint32_t type = object->first >> 22, instance = object->first & 0x3FFFFF;
  Bytes value;
  {
    std::lock_guard lock(m_mutex);
    const auto found = m_properties.find({type, instance, property->first});
    if (found == m_properties.end()) {
      // Error: class property (2), code unknown-property (32).
      return {
          Frame({.type = PduType::Error, .invokeId = invokeId, .serviceChoice = 12}, Bytes{0x91, 0x02, 0x91, 0x20})};
    }
    value = found->second;
  }
  Bytes ack;
  PutObjectId(ack, 0x0C, type, instance);
  ack.insert(ack.end(), {0x19, static_cast<std::uint8_t>(property->first), 0x3E});
  ack.insert(ack.end(), value.begin(), value.end());
  ack.push_back(0x3F);
  const std::size_t size = std::max<std::size_t>(segmentSize.load(), 1);
  if (ack.size() <= size) return {Frame({.type = PduType::ComplexAck, .invokeId = invokeId, .serviceChoice = 12}, ack)};
  Frames segments;
  for (std::size_t from = 0, sequence = 0; from < ack.size(); from += size, ++sequence) {
    const std::size_t length = std::min(size, ack.size() - from);
    segments.push_back(Frame({.type = PduType::ComplexAck,
                              .segmented = true,
                              .moreFollows = from + length < ack.size(),
                              .invokeId = invokeId,
                              .sequenceNumber = static_cast<std::uint8_t>(sequence),
                              .window = window.load(),
                              .serviceChoice = 12},
                             std::span(ack).subspan(from, length)));
  }
  return segments;
}

bool BacnetDeviceCodec::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() <= kApduOffset + 1) return false;
  frame[kApduOffset + 1] = static_cast<std::uint8_t>(frame[kApduOffset + 1] + delta);  // the invoke ID
  return true;
}

std::optional<Frames> BacnetDeviceCodec::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  nx::bacnet::Datagram datagram;
  if (nx::bacnet::DecodeDatagram(request, datagram) != nx::bacnet::DatagramResult::Ok || !datagram.apdu) {
    return std::nullopt;
  }
  const PduType type = kind == kReject ? PduType::Reject : PduType::Abort;
  if (kind != kReject && kind != kAbort) return std::nullopt;
  return Frames{Frame({.type = type,
                       .fromServer = true,
                       .invokeId = datagram.apdu->invokeId,
                       .reason = static_cast<std::uint8_t>(argument)},
                      {})};
}

}  // namespace nx::sim
