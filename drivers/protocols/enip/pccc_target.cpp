#include "drivers/protocols/enip/pccc_target.h"

#include <algorithm>
#include <string_view>

#include "drivers/protocols/enip/cpf.h"
#include "platform/bytes/byte_reader.h"

namespace nx::enip {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kStatusIncorrectData = static_cast<std::uint32_t>(EncapStatus::IncorrectData);
constexpr std::uint32_t kStatusBadInterface = 0x6A;
constexpr std::uint8_t kReplyBit = 0x80;
constexpr std::uint8_t kPcccReplyBit = 0x40;
// General statuses of the CIP reply.
constexpr std::uint8_t kPathSegmentError = 0x04;
constexpr std::uint8_t kPathDestinationUnknown = 0x05;
constexpr std::uint8_t kServiceNotSupported = 0x08;
constexpr std::uint8_t kPathSizeInvalid = 0x26;
constexpr std::size_t kRequestorIdLength = 7;
// Service, path size, the 4-byte path, the requestor ID, CMD, STS, TNS and the address.
constexpr std::size_t kMinPcccItem = 2 + 4 + kRequestorIdLength + 6;

void Put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// The request's header with the fields a reply changes.
Bytes Reply(const EncapHeader& request, std::uint32_t session, std::uint32_t status,
            std::span<const std::uint8_t> body) {
  EncapHeader header = request;
  header.session = session;
  header.status = status;
  Bytes out;
  EncodeEncapFrame(out, header, body);
  return out;
}

std::uint32_t StatusOr(const EncapHeader& request, std::uint32_t fallback) {
  return request.status != 0 ? request.status : fallback;
}

TargetAnswer ListServices(const EncapHeader& h, std::size_t bodyBytes) {
  Bytes body;
  Put16(body, 1);
  Put16(body, static_cast<std::uint16_t>(CpfItemType::ListServices));
  Put16(body, 20);
  Put16(body, 1);
  Put16(body, kCommunicationsCapability);
  constexpr std::string_view kName = "Communications";
  body.insert(body.end(), kName.begin(), kName.end());
  body.resize(body.size() + 16 - kName.size(), 0);
  const bool good = h.status == 0 && bodyBytes == 0;
  return {Reply(h, h.session, good ? 0 : StatusOr(h, kStatusIncorrectData), body), !good};
}

TargetAnswer RegisterSession(const EncapHeader& h, std::span<const std::uint8_t> body, std::uint32_t newSession) {
  RegisterSessionData data;
  const bool read = DecodeRegisterSessionData(body, data);
  if (read && data.options != 0) return {{}, true};
  Bytes reply;
  Put16(reply, kEncapProtocolVersion);
  Put16(reply, 0);
  if (h.status == 0 && read && data.version == kEncapProtocolVersion) return {Reply(h, newSession, 0, reply), false};
  const std::uint32_t status = h.status != 0 ? h.status
                               : read        ? static_cast<std::uint32_t>(EncapStatus::UnsupportedProtocol)
                                             : kStatusIncorrectData;
  return {Reply(h, 0, status, reply), true};
}

TargetAnswer UnRegisterSession(const EncapHeader& h, std::size_t bodyBytes) {
  if (h.status == 0 && bodyBytes == 0) return {{}, false};
  return {Reply(h, 0, StatusOr(h, kStatusIncorrectData), {}), true};
}

// The Execute PCCC reply item: service 0xCB, its general status, the requestor ID, then CMD,
// STS, TNS and the data.
struct ExecuteReply {
  std::uint32_t status = 0;
  std::uint8_t general = 0;
  std::uint16_t vendor = 0;
  std::uint32_t serial = 0;
  std::uint8_t cmd = 0;
  std::uint8_t sts = 0;
  std::uint16_t tns = 0;
  Bytes data;

  bool Failed() const { return status != 0 || general != 0; }
};

TargetAnswer SendRRDataReply(const EncapHeader& h, ExecuteReply r) {
  // A refusal names no requestor and no command.
  if (r.Failed()) {
    ExecuteReply refused;
    refused.status = r.status;
    refused.general = r.general;
    r = std::move(refused);
  }
  Bytes item{static_cast<std::uint8_t>(kExecutePccc | kReplyBit), 0, r.general, 0,
             static_cast<std::uint8_t>(kRequestorIdLength)};
  Put16(item, r.vendor);
  Put32(item, r.serial);
  item.push_back(static_cast<std::uint8_t>(r.cmd | kPcccReplyBit));
  item.push_back(r.sts);
  Put16(item, r.tns);
  item.insert(item.end(), r.data.begin(), r.data.end());
  const CpfItem items[] = {{static_cast<std::uint16_t>(CpfItemType::NullAddress), {}},
                           {static_cast<std::uint16_t>(CpfItemType::UnconnectedData), item}};
  Bytes body;
  AppendCpf(body, 0, items);
  return {Reply(h, h.session, r.status, body), r.Failed()};
}

TargetAnswer SendRRData(const EncapHeader& h, std::span<const std::uint8_t> body, const PcccExecutor& execute) {
  ExecuteReply r;
  bytes::ByteReader in(body);
  std::uint32_t handle = 0;
  std::uint16_t timeout = 0;
  std::uint16_t count = 0;
  std::uint16_t nullType = 0;
  std::uint16_t nullLength = 0;
  std::uint16_t itemType = 0;
  std::uint16_t itemLength = 0;
  if (!in.u32le(handle) || !in.u16le(timeout) || !in.u16le(count)) {
    r.status = kStatusIncorrectData;
    return SendRRDataReply(h, r);
  }
  if (handle != 0) {
    r.status = kStatusBadInterface;
    return SendRRDataReply(h, r);
  }
  if (count != 2 || !in.u16le(nullType) || !in.u16le(nullLength) || nullType != 0 || nullLength != 0 ||
      !in.u16le(itemType) || !in.u16le(itemLength) ||
      itemType != static_cast<std::uint16_t>(CpfItemType::UnconnectedData) ||
      itemLength + kCpfPrefixSize + 8 != body.size() || itemLength < kMinPcccItem) {
    r.status = kStatusIncorrectData;
    return SendRRDataReply(h, r);
  }
  const std::span<const std::uint8_t> cip = body.subspan(body.size() - itemLength);
  if (cip[0] != kExecutePccc) {
    r.general = kServiceNotSupported;
  } else if (cip[1] != 2) {
    r.general = kPathSizeInvalid;
  } else if (cip[2] != 0x20 || cip[4] != 0x24) {
    r.general = kPathSegmentError;
  } else if (cip[3] != kPcccClass || cip[5] != 1) {
    r.general = kPathDestinationUnknown;
  } else if (cip[6] != kRequestorIdLength) {
    r.status = kStatusIncorrectData;
  }
  if (r.Failed()) return SendRRDataReply(h, r);
  r.vendor = static_cast<std::uint16_t>(cip[7] | (cip[8] << 8));
  r.serial = static_cast<std::uint32_t>(cip[9] | (cip[10] << 8) | (cip[11] << 16) | (cip[12] << 24));
  const std::span<const std::uint8_t> pccc = cip.subspan(6 + kRequestorIdLength);
  r.cmd = pccc[0];
  r.tns = static_cast<std::uint16_t>(pccc[2] | (pccc[3] << 8));
  const auto address = static_cast<std::uint16_t>(pccc[4] | (pccc[5] << 8));
  PcccOutcome outcome = execute(pccc[0], address, pccc.subspan(6));
  r.sts = outcome.sts;
  r.data = std::move(outcome.data);
  return SendRRDataReply(h, r);
}

}  // namespace

TargetAnswer AnswerPcccTarget(std::span<const std::uint8_t> frame, std::uint32_t newSession,
                              const PcccExecutor& execute) {
  bytes::ByteReader reader(frame);
  EncapHeader h;
  if (!ReadEncapHeader(reader, h)) return {{}, true};
  const std::span<const std::uint8_t> body = frame.subspan(kEncapHeaderSize);
  if (body.size() != h.length) {
    // A length the connection could not take: refused as malformed.
    return {Reply(h, 0, kStatusIncorrectData, {}), true};
  }
  switch (static_cast<EncapCommand>(h.command)) {
    case EncapCommand::ListServices:
      return ListServices(h, body.size());
    case EncapCommand::RegisterSession:
      return RegisterSession(h, body, newSession);
    case EncapCommand::UnRegisterSession:
      return UnRegisterSession(h, body.size());
    case EncapCommand::SendRRData:
      return SendRRData(h, body, execute);
    default:
      return {Reply(h, 0, static_cast<std::uint32_t>(EncapStatus::InvalidCommand), {}), false};
  }
}

}  // namespace nx::enip
