// The service decoders over any octets: the first octet picks the decoder (an acknowledgement
// or an error of each confirmed service, a confirmed or unconfirmed request, a property value of
// the property and index that the next octets give). Nothing may crash, hang or read past the
// input; an answered read either holds a value or an error record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drivers/protocols/bacnet/property_values.h"
#include "drivers/protocols/bacnet/services.h"

using namespace nx::bacnet;

namespace {

ConfirmedRequest RequestOf(std::uint8_t choice) {
  switch (choice % 6) {
    case 0:
      return ReadPropertyRequest{};
    case 1:
      return ReadPropertyMultipleRequest{};
    case 2:
      return WritePropertyRequest{};
    case 3:
      return WritePropertyMultipleRequest{};
    case 4:
      return SubscribeCovRequest{};
    default:
      return SubscribeCovPropertyRequest{};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t selector = data[0];
  const nx::bytes::ByteReader body(data + 4, size - 4);
  switch (selector % 5) {
    case 0: {
      ConfirmedRequest request = RequestOf(data[1]);
      const bool complex = (data[1] & 0x80) != 0;
      if (DecodeAck(request, complex, body) == Status::Ok) {
        if (const auto* read = std::get_if<ReadPropertyRequest>(&request)) {
          if (read->error.Present() && read->error != kUndecodableReply) std::abort();
        }
      }
      break;
    }
    case 1: {
      ConfirmedRequest request = RequestOf(data[1]);
      (void)DecodeError(request, body);
      break;
    }
    case 2: {
      CovNotification notification;
      (void)DecodeConfirmedServiceRequest(data[1], body, notification);
      break;
    }
    case 3: {
      UnconfirmedRequest request;
      (void)DecodeUnconfirmedServiceRequest(data[1], body, request);
      break;
    }
    default: {
      nx::bytes::ByteReader in = body;
      std::optional<Value> value;
      const std::int32_t property = data[1] | ((data[2] & 0x01) << 8);
      const std::int32_t index = static_cast<std::int8_t>(data[3]);
      if (DecodePropertyValue(in, data[2] >> 4, property, index, value) == Status::Ok &&
          in.remaining() >= body.remaining()) {
        std::abort();
      }
      break;
    }
  }
  return 0;
}
