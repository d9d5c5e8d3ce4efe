#include "drivers/siemens/drv_s7_listen/listener_session.h"

#include <algorithm>
#include <vector>

#include "drivers/siemens/drv_s7_listen/item_access.h"
#include "platform/bytes/byte_reader.h"

namespace nx::s7listen {
namespace {

namespace s7 = protocols::s7;

constexpr std::uint8_t kCauseNotSpecified = 0;
constexpr std::uint8_t kCauseInvalidCode = 2;
constexpr std::uint8_t kCauseInvalidParameter = 3;
constexpr std::size_t kRequestHeadBytes = 7;  // LI, type, DST-REF, SRC-REF, class
constexpr std::size_t kDataTpduHeadBytes = 3;
constexpr std::uint8_t kTpduSizeParameter = 0xC0;
constexpr std::uint8_t kCalledTsapParameter = 0xC2;
constexpr std::uint8_t kLargestSizeCode = 13;  // 8192 bytes
constexpr std::size_t kSetupParameterBytes = 8;

bool Ignored(std::uint8_t type) { return type == 0x10 || type == 0x20 || type == 0x50 || type == 0x60 || type == 0x70; }

s7::Frame JobRefusal(const s7::JobHeader& job, std::uint8_t function, std::span<const std::uint8_t> parameters,
                     std::uint16_t error) {
  const std::uint8_t echoed[] = {function, parameters.size() > 1 ? parameters[1] : std::uint8_t{0}};
  return s7::AckPacket(job, s7::kAck, error, echoed, {});
}

}  // namespace

std::size_t ListenerSession::TpduBytes() const {
  if (!m_tpduSizeCode) return kDefaultTpduBytes;
  return std::size_t{1} << std::min(*m_tpduSizeCode, kLargestSizeCode);
}

std::size_t ListenerSession::BufferBytes() const { return std::max(TpduBytes(), kDefaultTpduBytes); }

s7::Frame ListenerSession::Refusal(std::uint8_t cause, std::span<const std::uint8_t> echoed) const {
  return s7::ErrorTpdu(m_peerReference, cause, echoed);
}

ListenerSession::Answer ListenerSession::Handle(std::span<const std::uint8_t> packet) {
  const std::span<const std::uint8_t> tpdu = packet.subspan(s7::kTpktHeaderBytes);
  if (tpdu.size() <= kDataTpduHeadBytes) return {.reply = std::nullopt, .fault = FrameFault::NotS7};
  const std::uint8_t indicator = tpdu[0];
  const std::uint8_t type = tpdu[1];
  if (type == s7::kTpduData && (indicator + 1u >= tpdu.size() || tpdu[indicator + 1u] != s7::kProtocolId)) {
    return {.reply = std::nullopt, .fault = FrameFault::NotS7};
  }
  if ((type & 0x0F) != 0) return {Refusal(kCauseInvalidCode, tpdu.first(2)), false, FrameFault::UnknownTpdu};
  if (Ignored(type)) return {};
  switch (type) {
    case s7::kTpduDisconnectRequest:
      return {s7::DisconnectConfirm(m_peerReference), true};
    case s7::kTpduConnectionRequest:
      return Connect(tpdu);
    case s7::kTpduData:
      return Data(tpdu);
    default:
      return {Refusal(kCauseInvalidParameter, tpdu.first(2)), false, FrameFault::UnknownTpdu};
  }
}

ListenerSession::Answer ListenerSession::Connect(std::span<const std::uint8_t> tpdu) {
  const std::size_t indicator = tpdu[0];
  // A request shorter than its fixed part, or longer than what came, is no request.
  if (tpdu.size() < kRequestHeadBytes || indicator + 1 > tpdu.size() || indicator + 1 < kRequestHeadBytes) {
    return {std::nullopt, true, FrameFault::BadRequest};
  }
  m_peerReference = static_cast<std::uint16_t>(tpdu[4] << 8 | tpdu[5]);
  m_tpduSizeCode.reset();
  m_rackSlot.reset();
  m_pduBytes.reset();
  if (tpdu[6] != 0)
    return {Refusal(kCauseNotSpecified, tpdu.first(kRequestHeadBytes)), false, FrameFault::RefusedRequest};
  const std::span<const std::uint8_t> request = tpdu.first(indicator + 1);
  for (std::size_t at = kRequestHeadBytes; at < request.size();) {
    if (at + 2 > request.size() || at + 2 + request[at + 1] > request.size()) {
      return {std::nullopt, true, FrameFault::BadRequest};
    }
    const std::uint8_t code = request[at];
    const std::span<const std::uint8_t> value = request.subspan(at + 2, request[at + 1]);
    if (code == kTpduSizeParameter && !value.empty()) {
      m_tpduSizeCode = value[0];
    } else if (code == kCalledTsapParameter && value.size() >= 2) {
      m_rackSlot = value[1];
    } else if (code < kTpduSizeParameter || (code > 0xC2 && code != 0xC5 && code != 0xC6)) {
      return {Refusal(kCauseInvalidParameter, request.first(at)), false, FrameFault::RefusedRequest};
    }
    at += 2 + value.size();
  }
  return {s7::ConnectConfirmFor(request)};
}

ListenerSession::Answer ListenerSession::Data(std::span<const std::uint8_t> tpdu) {
  if ((tpdu[2] & 0x7F) != 0) {
    return {Refusal(kCauseNotSpecified, tpdu.first(kDataTpduHeadBytes)), false, FrameFault::NotLastUnit};
  }
  const std::span<const std::uint8_t> message = tpdu.subspan(kDataTpduHeadBytes);
  const std::optional<s7::JobHeader> job = s7::ReadJobHeader(message);
  if (!job || message.size() <= s7::kJobHeaderBytes) return {std::nullopt, true, FrameFault::BadJobHeader};
  const std::span<const std::uint8_t> body = message.subspan(s7::kJobHeaderBytes);
  const std::uint8_t function = body[0];
  if (job->parameterBytes + std::size_t{job->dataBytes} > body.size()) {
    return {JobRefusal(*job, function, body, kJobNotAccepted)};
  }
  const std::span<const std::uint8_t> parameters = body.first(job->parameterBytes);
  const std::span<const std::uint8_t> data = body.subspan(job->parameterBytes, job->dataBytes);
  switch (function) {
    case s7::kFunctionSetup:
      return {Setup(*job, parameters)};
    case s7::kFunctionRead:
      return {ReadVar(*job, parameters)};
    case s7::kFunctionWrite:
      return {WriteVar(*job, parameters, data)};
    default:
      return {JobRefusal(*job, function, body, kJobNotAccepted)};
  }
}

s7::Frame ListenerSession::Setup(const s7::JobHeader& job, std::span<const std::uint8_t> parameters) {
  const std::uint8_t function[] = {s7::kFunctionSetup};
  if (parameters.size() != kSetupParameterBytes || job.dataBytes != 0) {
    return s7::AckPacket(job, s7::kAckData, kJobNotAccepted, function, {});
  }
  const auto pduBytes = static_cast<std::uint16_t>(parameters[6] << 8 | parameters[7]);
  if (pduBytes + s7::kDataHeaderBytes >= TpduBytes())
    return s7::AckPacket(job, s7::kAckData, kNoResource, function, {});
  m_pduBytes = pduBytes;
  const std::uint8_t answer[] = {s7::kFunctionSetup, 0x00, 0x00, 0x01, 0x00, 0x01, parameters[6], parameters[7]};
  return s7::AckPacket(job, s7::kAckData, 0, answer, {});
}

std::shared_ptr<VirtualS7Image> ListenerSession::CheckVariableJob(const s7::JobHeader& job,
                                                                  std::span<const std::uint8_t> parameters,
                                                                  std::uint16_t& error) const {
  error = kJobNotAccepted;
  if (!m_pduBytes || job.type != s7::kJob || job.redundancy != 0 || parameters.size() < 2) return nullptr;
  if (s7::kJobHeaderBytes + parameters.size() + job.dataBytes > *m_pduBytes) {
    error = kPduTooLong;
    return nullptr;
  }
  if (parameters.size() != s7::kItemAddressBytes * parameters[1] + 2) return nullptr;
  std::shared_ptr<VirtualS7Image> image = m_rackSlot ? m_finder(*m_rackSlot >> 5, *m_rackSlot & 0x1F) : nullptr;
  if (!image) error = kNoResource;
  return image;
}

s7::Frame ListenerSession::ReadVar(const s7::JobHeader& job, std::span<const std::uint8_t> parameters) {
  std::uint16_t error = 0;
  const std::shared_ptr<VirtualS7Image> image = CheckVariableJob(job, parameters, error);
  if (!image) return JobRefusal(job, s7::kFunctionRead, parameters, error);
  std::vector<std::uint8_t> data;
  bool filled = false;
  for (std::size_t at = 2; at < parameters.size(); at += s7::kItemAddressBytes) {
    const std::optional<s7::ItemAddress> item =
        s7::ReadItemAddress(parameters.subspan(at).first<s7::kItemAddressBytes>());
    if (!item || (item->transportSize == s7::kAddressBit && item->count != 1)) {
      return JobRefusal(job, s7::kFunctionRead, parameters, kJobNotAccepted);
    }
    filled = AppendReadItem(*image, *item, data);
    // Past the PDU the answer is refused whole: stop copying.
    if (data.size() > *m_pduBytes) return JobRefusal(job, s7::kFunctionRead, parameters, kPduTooLong);
  }
  if (filled) data.pop_back();
  if (s7::kAckOverheadBytes - s7::kDataHeaderBytes + 2 + data.size() > *m_pduBytes) {
    return JobRefusal(job, s7::kFunctionRead, parameters, kPduTooLong);
  }
  return s7::AckPacket(job, s7::kAckData, 0, parameters.first(2), data);
}

s7::Frame ListenerSession::WriteVar(const s7::JobHeader& job, std::span<const std::uint8_t> parameters,
                                    std::span<const std::uint8_t> data) {
  std::uint16_t error = 0;
  const std::shared_ptr<VirtualS7Image> image = CheckVariableJob(job, parameters, error);
  if (!image) return JobRefusal(job, s7::kFunctionWrite, parameters, error);
  // Every item and data item is taken apart before the first is written.
  struct Write {
    s7::ItemAddress item;
    std::uint8_t transportSize = 0;
    std::uint16_t lengthField = 0;
    std::span<const std::uint8_t> value;
  };
  std::vector<Write> writes;
  bytes::ByteReader r(data);
  for (std::size_t at = 2; at < parameters.size(); at += s7::kItemAddressBytes) {
    Write write;
    const std::optional<s7::ItemAddress> item =
        s7::ReadItemAddress(parameters.subspan(at).first<s7::kItemAddressBytes>());
    std::uint8_t reserved = 0;
    if (!item || (item->transportSize == s7::kAddressBit && item->count != 1) || !r.u8(reserved) ||
        !r.u8(write.transportSize) || !r.u16be(write.lengthField)) {
      return JobRefusal(job, s7::kFunctionWrite, parameters, kJobNotAccepted);
    }
    write.item = *item;
    const std::size_t bytes =
        item->transportSize == s7::kAddressBit ? 1 : s7::DataItemBytes(write.transportSize, write.lengthField);
    const std::size_t valueAt = r.position();
    if (!r.skip(bytes)) return JobRefusal(job, s7::kFunctionWrite, parameters, kJobNotAccepted);
    write.value = data.subspan(valueAt, bytes);
    if (bytes % 2 != 0) r.skip(1);  // the last item's fill byte may be left out
    writes.push_back(write);
  }
  std::vector<std::uint8_t> codes;
  for (const Write& write : writes) {
    codes.push_back(WriteItem(*image, write.item, write.transportSize, write.lengthField, write.value));
  }
  if (s7::kAckOverheadBytes - s7::kDataHeaderBytes + 2 + codes.size() > *m_pduBytes) {
    return JobRefusal(job, s7::kFunctionWrite, parameters, kPduTooLong);
  }
  return s7::AckPacket(job, s7::kAckData, 0, parameters.first(2), codes);
}

}  // namespace nx::s7listen
