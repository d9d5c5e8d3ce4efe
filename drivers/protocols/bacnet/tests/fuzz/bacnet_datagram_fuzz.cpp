// A received datagram as the receive path takes it: the BVLL, NPDU and APDU headers, then the
// service decoder the APDU names (a Complex-ACK or Error for the request its service choice
// names, a device's confirmed or unconfirmed request). Views of the service data stay inside
// the datagram.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drivers/protocols/bacnet/datagrams.h"
#include "drivers/protocols/bacnet/services.h"

using namespace nx::bacnet;

namespace {

std::optional<ConfirmedRequest> RequestFor(std::int32_t service) {
  switch (static_cast<ConfirmedService>(service)) {
    case ConfirmedService::ReadProperty:
      return ReadPropertyRequest{};
    case ConfirmedService::ReadPropertyMultiple:
      return ReadPropertyMultipleRequest{};
    case ConfirmedService::WriteProperty:
      return WritePropertyRequest{};
    case ConfirmedService::WritePropertyMultiple:
      return WritePropertyMultipleRequest{};
    case ConfirmedService::SubscribeCov:
      return SubscribeCovRequest{};
    case ConfirmedService::SubscribeCovProperty:
      return SubscribeCovPropertyRequest{};
    default:
      return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Datagram d;
  if (DecodeDatagram(bytes, d) != DatagramResult::Ok || !d.apdu) return 0;
  const Apdu& apdu = *d.apdu;
  if (apdu.data.data() < data || apdu.data.data() + apdu.data.size() > data + size) std::abort();
  const nx::bytes::ByteReader service(apdu.data);
  std::optional<ConfirmedRequest> request = RequestFor(apdu.serviceChoice);
  switch (apdu.type) {
    case PduType::ComplexAck:
    case PduType::SimpleAck:
      if (request) (void)DecodeAck(*request, apdu.type == PduType::ComplexAck, service);
      break;
    case PduType::Error:
      if (request) (void)DecodeError(*request, service);
      break;
    case PduType::ConfirmedRequest: {
      CovNotification notification;
      (void)DecodeConfirmedServiceRequest(static_cast<std::uint8_t>(apdu.serviceChoice), service, notification);
      break;
    }
    case PduType::UnconfirmedRequest: {
      UnconfirmedRequest unconfirmed;
      (void)DecodeUnconfirmedServiceRequest(static_cast<std::uint8_t>(apdu.serviceChoice), service, unconfirmed);
      break;
    }
    default:
      break;
  }
  return 0;
}
