#include "drivers/protocols/enip/pccc_carriers.h"

#include <algorithm>

#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/cpf.h"
#include "drivers/protocols/enip/encapsulation.h"
#include "drivers/protocols/enip/pccc_target.h"
#include "platform/bytes/byte_reader.h"

namespace nx::enip {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kControlNetRequestorLength = 3;
constexpr std::uint8_t kEtherNetIpRequestorLength = 7;
// Execute PCCC: service, path size 2, class 0x67, instance 1.
constexpr std::uint8_t kExecuteHead[] = {kExecutePccc, 2, 0x20, kPcccClass, 0x24, 0x01};

void Put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Reply offsets behind the sequence count.
constexpr std::size_t kReplyStatusAt = 2;
constexpr std::size_t kDhPlusSourceStationAt = 6;
constexpr std::size_t kDhPlusPcccAt = 8;
constexpr std::size_t kControlNetPcccAt = 7;
constexpr std::size_t kVendorAt = 5;  // then the serial number
constexpr std::size_t kEtherNetIpPcccAt = 11;

std::size_t PcccAt(PcccCarrier carrier) {
  switch (carrier) {
    case PcccCarrier::DhPlus:
      return kDhPlusPcccAt;
    case PcccCarrier::ControlNet:
      return kControlNetPcccAt;
    case PcccCarrier::EtherNetIp:
      return kEtherNetIpPcccAt;
    case PcccCarrier::Eni:
      return 0;
  }
  return kEtherNetIpPcccAt;
}

}  // namespace

std::size_t PcccPayloadHeadBytes(PcccCarrier carrier) {
  switch (carrier) {
    case PcccCarrier::DhPlus:
      return 8;
    case PcccCarrier::ControlNet:
      return sizeof kExecuteHead + kControlNetRequestorLength;
    case PcccCarrier::EtherNetIp:
      return sizeof kExecuteHead + kEtherNetIpRequestorLength;
    case PcccCarrier::Eni:
      return 0;
  }
  return 0;
}

std::vector<std::uint8_t> BuildPcccPayload(const PcccRoute& route, std::span<const std::uint8_t> command) {
  Bytes out;
  out.reserve(PcccPayloadHeadBytes(route.carrier) + command.size());
  if (route.carrier == PcccCarrier::DhPlus) {
    Put16(out, 0);
    Put16(out, route.dhPlusNode);
    Put16(out, 0);
    Put16(out, 0);
  } else if (route.carrier != PcccCarrier::Eni) {
    out.insert(out.end(), std::begin(kExecuteHead), std::end(kExecuteHead));
    if (route.carrier == PcccCarrier::ControlNet) {
      out.insert(out.end(), {kControlNetRequestorLength, 0, 0});
    } else {
      out.push_back(kEtherNetIpRequestorLength);
      Put16(out, route.vendor);
      Put16(out, static_cast<std::uint16_t>(route.serial & 0xFFFF));
      Put16(out, static_cast<std::uint16_t>(route.serial >> 16));
    }
  }
  out.insert(out.end(), command.begin(), command.end());
  return out;
}

std::vector<std::uint8_t> BuildEniPcccFrame(std::uint32_t session, std::string_view address,
                                            std::span<const std::uint8_t> command) {
  const std::string_view text = address.substr(0, std::min(address.size(), kEniMaxAddressText));
  const Bytes addressBytes(text.begin(), text.end());
  const CpfItem items[] = {{kEniAddressItem, addressBytes}, {kEniPcccItem, command}};
  Bytes body;
  AppendCpf(body, 0, items);
  EncapHeader header;
  header.command = static_cast<std::uint16_t>(EncapCommand::SendRRData);
  header.session = session;
  Bytes out;
  if (EncodeEncapFrame(out, header, body) != EncapError::Ok) return {};
  return out;
}

CarrierReply LocatePcccReply(const PcccRoute& route, std::span<const std::uint8_t> data) {
  if (route.carrier == PcccCarrier::Eni) return LocateEniPcccReply(data);
  CarrierReply reply;
  const std::size_t at = PcccAt(route.carrier);
  if (data.size() < at) return reply;
  bytes::ByteReader r(data);
  if (route.carrier == PcccCarrier::DhPlus) {
    std::uint16_t station = 0;
    r.skip(kDhPlusSourceStationAt);
    r.u16le(station);
    if (station != route.dhPlusNode) {
      reply.fault = CarrierFault::NodeMismatch;
      return reply;
    }
  } else {
    reply.generalStatus = data[kReplyStatusAt];
    if (data[kReplyStatusAt + 1] != 0) {
      r.skip(kReplyStatusAt + 2);
      r.u16le(reply.extendedStatus);
    }
    if (reply.generalStatus != 0 && reply.generalStatus != kStatusEmbeddedServiceError) {
      reply.fault = CarrierFault::CipStatus;
      return reply;
    }
    if (route.carrier == PcccCarrier::EtherNetIp) {
      bytes::ByteReader id(data.subspan(kVendorAt));
      id.u16le(reply.vendor);
      id.u32le(reply.serial);
      if (reply.vendor != route.vendor) {
        reply.fault = CarrierFault::VendorMismatch;
        return reply;
      }
      if (reply.serial != route.serial) {
        reply.fault = CarrierFault::SerialMismatch;
        return reply;
      }
    }
  }
  reply.fault = CarrierFault::Ok;
  reply.pccc = data.subspan(at);
  return reply;
}

CarrierReply LocateEniPcccReply(std::span<const std::uint8_t> frame) {
  CarrierReply reply;
  EncapFrame decoded;
  if (DecodeEncapFrame(frame, decoded) != EncapError::Ok) return reply;
  reply.encapStatus = decoded.header.status;
  if (decoded.header.command != static_cast<std::uint16_t>(EncapCommand::SendRRData)) {
    reply.fault = CarrierFault::Frame;
    return reply;
  }
  if (reply.encapStatus != 0) {
    reply.fault = CarrierFault::Encapsulation;
    return reply;
  }
  CpfPacket packet;
  const CpfItem* item = nullptr;
  if (DecodeCpf(decoded.body, packet) == CpfError::Ok) item = packet.Find(static_cast<CpfItemType>(kEniPcccItem));
  if (item == nullptr) {
    reply.fault = CarrierFault::Frame;
    return reply;
  }
  reply.fault = CarrierFault::Ok;
  reply.pccc = item->data;
  return reply;
}

}  // namespace nx::enip
