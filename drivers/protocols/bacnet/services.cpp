#include "drivers/protocols/bacnet/services.h"

#include <utility>

#include "drivers/protocols/bacnet/fields.h"
#include "drivers/protocols/bacnet/property_values.h"

namespace nx::bacnet {
namespace {

using nx::bytes::ByteReader;

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

void WriteIndex(Bytes& out, std::int32_t index, int tag) {
  if (index >= 0) WriteUnsigned(out, static_cast<std::uint32_t>(index), tag);
}

Status Encode(Bytes& out, const ReadPropertyRequest& r) {
  WriteObject(out, r.object, 0);
  WriteEnumerated(out, r.property, 1);
  WriteIndex(out, r.index, 2);
  return Status::Ok;
}

Status Encode(Bytes& out, const ReadPropertyMultipleRequest& r) {
  if (r.specifications.empty()) return Status::Unsupported;
  for (const ReadAccessSpecification& spec : r.specifications) {
    WriteObject(out, spec.object, 0);
    EncodeOpeningTag(out, 1);
    for (const PropertyReference& p : spec.properties) {
      WriteEnumerated(out, p.property, 0);
      WriteIndex(out, p.index, 1);
    }
    EncodeClosingTag(out, 1);
    if (spec.properties.empty()) return Status::Unsupported;
  }
  return Status::Ok;
}

Status Encode(Bytes& out, const WritePropertyRequest& r) {
  WriteObject(out, r.object, 0);
  WriteEnumerated(out, r.property, 1);
  WriteIndex(out, r.index, 2);
  NX_BACNET_TRY(EncodeEnclosedValue(out, r.value, 3));
  if (r.priority != 0) WriteUnsigned(out, r.priority, 4);
  return Status::Ok;
}

Status Encode(Bytes& out, const WritePropertyMultipleRequest& r) {
  if (r.specifications.empty()) return Status::Unsupported;
  for (const WriteAccessSpecification& spec : r.specifications) {
    WriteObject(out, spec.object, 0);
    EncodeOpeningTag(out, 1);
    for (const PropertyValue& p : spec.values) {
      if (!p.value) return Status::Failed;
      WriteEnumerated(out, static_cast<std::uint32_t>(p.property), 0);
      WriteIndex(out, p.index, 1);
      NX_BACNET_TRY(EncodeEnclosedValue(out, *p.value, 2));
      WriteUnsigned(out, p.priority, 3);
    }
    EncodeClosingTag(out, 1);
    if (spec.values.empty()) return Status::Unsupported;
  }
  return Status::Ok;
}

template <class Subscription>
void EncodeSubscription(Bytes& out, const Subscription& r) {
  WriteUnsigned(out, r.processId, 0);
  WriteObject(out, r.object, 1);
  if (r.cancel) return;
  WriteBoolean(out, r.confirmedNotifications, 2);
  WriteUnsigned(out, r.lifetime, 3);
}

Status Encode(Bytes& out, const SubscribeCovRequest& r) {
  EncodeSubscription(out, r);
  return Status::Ok;
}

Status Encode(Bytes& out, const SubscribeCovPropertyRequest& r) {
  EncodeSubscription(out, r);
  EncodeOpeningTag(out, 4);
  WriteEnumerated(out, r.monitored.property, 0);
  WriteIndex(out, r.monitored.index, 1);
  EncodeClosingTag(out, 4);
  return Status::Ok;
}

// An index present when the next tag has its number.
Status ReadOptionalIndex(ByteReader& in, int tag, std::int32_t& index) {
  index = kNoIndex;
  if (!NextTagIs(in, tag)) return Status::Ok;
  return ReadSigned32(in, tag, index);
}

Status ReadPropertyAck(ByteReader in, ReadPropertyRequest& r) {
  std::int32_t property = -1;
  NX_BACNET_TRY(ReadObject(in, 0, r.ackObject));
  NX_BACNET_TRY(ReadSigned32(in, 1, property));
  r.ackProperty = property;
  NX_BACNET_TRY(ReadOptionalIndex(in, 2, r.ackIndex));
  return DecodePropertyValue(in, 3, r.ackProperty, r.ackIndex, r.value);
}

Status ErrorPair(ByteReader& in, ErrorRecord& error) {
  std::uint32_t errorClass = 0;
  std::uint32_t errorCode = 0;
  NX_BACNET_TRY(ReadEnumerated(in, kApplicationTag, errorClass));
  NX_BACNET_TRY(ReadEnumerated(in, kApplicationTag, errorCode));
  error = {static_cast<std::int32_t>(errorClass), static_cast<std::int32_t>(errorCode)};
  return Status::Ok;
}

Status ReadAccessResultOf(ByteReader& in, ReadAccessResult& result) {
  NX_BACNET_TRY(ReadObject(in, 0, result.object));
  NX_BACNET_TRY(ExpectOpeningTag(in, 1));
  while (!NextByteIs(in, ClosingTag(1))) {
    ReadAccessResultElement element;
    NX_BACNET_TRY(ReadSigned32(in, 2, element.property));
    NX_BACNET_TRY(ReadOptionalIndex(in, 3, element.index));
    if (NextByteIs(in, OpeningTag(4))) {
      NX_BACNET_TRY(DecodePropertyValue(in, 4, element.property, element.index, element.value));
    } else if (NextByteIs(in, OpeningTag(5))) {
      in.skip(1);
      NX_BACNET_TRY(ErrorPair(in, element.error));
      NX_BACNET_TRY(ExpectClosingTag(in, 5));
    } else {
      return Status::Malformed;
    }
    result.elements.push_back(std::move(element));
  }
  return ExpectClosingTag(in, 1);
}

Status ReadPropertyMultipleAck(ByteReader in, ReadPropertyMultipleRequest& r) {
  while (!in.empty()) {
    if (!NextByteIs(in, 0x0C)) return Status::Malformed;
    ReadAccessResult result;
    NX_BACNET_TRY(ReadAccessResultOf(in, result));
    r.results.push_back(std::move(result));
  }
  return Status::Ok;
}

Status WritePropertyMultipleError(ByteReader in, WritePropertyMultipleRequest& r) {
  NX_BACNET_TRY(ExpectOpeningTag(in, 0));
  NX_BACNET_TRY(ErrorPair(in, r.error));
  NX_BACNET_TRY(ExpectClosingTag(in, 0));
  NX_BACNET_TRY(ExpectOpeningTag(in, 1));
  ObjectPropertyReference failed;
  NX_BACNET_TRY(ReadObject(in, 0, failed.object));
  NX_BACNET_TRY(ReadSigned32(in, 1, failed.property));
  NX_BACNET_TRY(ReadOptionalIndex(in, 2, failed.index));
  NX_BACNET_TRY(ExpectClosingTag(in, 1));
  r.firstFailedWrite = failed;
  return Status::Ok;
}

Status PropertyValueOf(ByteReader& in, PropertyValue& value) {
  NX_BACNET_TRY(ReadSigned32(in, 0, value.property));
  NX_BACNET_TRY(ReadOptionalIndex(in, 1, value.index));
  NX_BACNET_TRY(DecodePropertyValue(in, 2, value.property, value.index, value.value));
  if (NextTagIs(in, 3)) NX_BACNET_TRY(ReadUnsigned(in, 3, value.priority));
  return Status::Ok;
}

Status CovNotificationOf(ByteReader in, CovNotification& n) {
  NX_BACNET_TRY(ReadUnsigned(in, 0, n.processId));
  NX_BACNET_TRY(ReadObject(in, 1, n.initiatingDevice));
  NX_BACNET_TRY(ReadObject(in, 2, n.monitoredObject));
  NX_BACNET_TRY(ReadUnsigned(in, 3, n.timeRemaining));
  NX_BACNET_TRY(ExpectOpeningTag(in, 4));
  while (!in.empty() && !NextByteIs(in, ClosingTag(4))) {
    PropertyValue value;
    NX_BACNET_TRY(PropertyValueOf(in, value));
    n.values.push_back(std::move(value));
  }
  return ExpectClosingTag(in, 4);
}

Status IAmOf(ByteReader in, IAmRequest& i) {
  NX_BACNET_TRY(ReadObject(in, kApplicationTag, i.device));
  NX_BACNET_TRY(ReadUnsigned(in, kApplicationTag, i.maxApduLength));
  NX_BACNET_TRY(ReadEnumerated(in, kApplicationTag, i.segmentation));
  return ReadUnsigned(in, kApplicationTag, i.vendorId);
}

}  // namespace

ConfirmedService ServiceOf(const ConfirmedRequest& request) {
  return std::visit(Overload{
                        [](const ReadPropertyRequest&) { return ConfirmedService::ReadProperty; },
                        [](const ReadPropertyMultipleRequest&) { return ConfirmedService::ReadPropertyMultiple; },
                        [](const WritePropertyRequest&) { return ConfirmedService::WriteProperty; },
                        [](const WritePropertyMultipleRequest&) { return ConfirmedService::WritePropertyMultiple; },
                        [](const SubscribeCovRequest&) { return ConfirmedService::SubscribeCov; },
                        [](const SubscribeCovPropertyRequest&) { return ConfirmedService::SubscribeCovProperty; },
                    },
                    request);
}

Status EncodeServiceParameters(Bytes& out, const ConfirmedRequest& request) {
  return std::visit([&](const auto& r) { return Encode(out, r); }, request);
}

Status EncodeWhoIs(Bytes& out, const WhoIsRequest& request) {
  if (request.lowLimit < 0) return Status::Ok;
  WriteUnsigned(out, static_cast<std::uint32_t>(request.lowLimit), 0);
  if (request.highLimit >= 0) WriteUnsigned(out, static_cast<std::uint32_t>(request.highLimit), 1);
  return Status::Ok;
}

Status DecodeAck(ConfirmedRequest& request, bool complexAck, ByteReader data) {
  return std::visit(Overload{
                        [&](ReadPropertyRequest& r) {
                          if (!complexAck) return Status::Failed;
                          if (ReadPropertyAck(data, r) != Status::Ok) r.error = kUndecodableReply;
                          return Status::Ok;
                        },
                        [&](ReadPropertyMultipleRequest& r) {
                          if (!complexAck) return Status::Failed;
                          if (ReadPropertyMultipleAck(data, r) != Status::Ok) r.error = kUndecodableReply;
                          return Status::Ok;
                        },
                        [&](auto& r) {
                          if (complexAck) return Status::Failed;
                          r.acknowledged = true;
                          return Status::Ok;
                        },
                    },
                    request);
}

Status DecodeError(ConfirmedRequest& request, ByteReader data) {
  return std::visit(Overload{
                        [&](WritePropertyMultipleRequest& r) { return WritePropertyMultipleError(data, r); },
                        [&](auto& r) { return ErrorPair(data, r.error); },
                    },
                    request);
}

Status DecodeConfirmedServiceRequest(std::uint8_t service, ByteReader data, CovNotification& out) {
  if (service != static_cast<std::uint8_t>(ConfirmedService::ConfirmedCovNotification)) return Status::Failed;
  out = CovNotification{};
  out.confirmed = true;
  return CovNotificationOf(data, out);
}

Status DecodeUnconfirmedServiceRequest(std::uint8_t service, ByteReader data, UnconfirmedRequest& out) {
  if (service == static_cast<std::uint8_t>(UnconfirmedService::IAm)) {
    IAmRequest iAm;
    NX_BACNET_TRY(IAmOf(data, iAm));
    out = iAm;
    return Status::Ok;
  }
  if (service == static_cast<std::uint8_t>(UnconfirmedService::UnconfirmedCovNotification)) {
    CovNotification notification;
    NX_BACNET_TRY(CovNotificationOf(data, notification));
    out = std::move(notification);
    return Status::Ok;
  }
  return Status::Failed;
}

}  // namespace nx::bacnet
