// The BACnet services the driver exchanges: the requests it sends (Who-Is, ReadProperty,
// ReadPropertyMultiple, WriteProperty, WritePropertyMultiple, SubscribeCOV,
// SubscribeCOVProperty) with the parameters they encode, and what comes back (Simple-ACK,
// Complex-ACK, Error, COV notifications, I-Am). Only the service parameters are here; the
// BVLL, NPDU and APDU headers belong to the transport and the APDU layer.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "drivers/protocols/bacnet/tags.h"
#include "drivers/protocols/bacnet/values.h"

namespace nx::bacnet {

enum class ConfirmedService : std::uint8_t {
  ConfirmedCovNotification = 1,
  SubscribeCov = 5,
  ReadProperty = 12,
  ReadPropertyMultiple = 14,
  WriteProperty = 15,
  WritePropertyMultiple = 16,
  SubscribeCovProperty = 28,
};

enum class UnconfirmedService : std::uint8_t { IAm = 0, UnconfirmedCovNotification = 2, WhoIs = 8 };

// The error class and code of an Error reply; -1 when none came. A reply that cannot be decoded
// is recorded as class 5 (services), code 0 (other).
struct ErrorRecord {
  std::int32_t errorClass = -1;
  std::int32_t errorCode = -1;
  bool Present() const { return errorClass != -1 || errorCode != -1; }
  bool operator==(const ErrorRecord&) const = default;
};
inline constexpr ErrorRecord kUndecodableReply{5, 0};

struct PropertyReference {
  std::uint32_t property = 0;
  std::int32_t index = kNoIndex;
};

struct ObjectPropertyReference {
  ObjectId object;
  std::int32_t property = -1;
  std::int32_t index = kNoIndex;
};

struct PropertyValue {
  std::int32_t property = -1;
  std::int32_t index = kNoIndex;
  std::optional<Value> value;
  std::uint32_t priority = 0;  // 0: none
};

struct ReadAccessSpecification {
  ObjectId object;
  std::vector<PropertyReference> properties;
};

struct ReadAccessResultElement {
  std::int32_t property = -1;
  std::int32_t index = kNoIndex;
  std::optional<Value> value;  // the value, or
  ErrorRecord error;           // the error the device gave for this property
};

struct ReadAccessResult {
  ObjectId object;
  std::vector<ReadAccessResultElement> elements;
};

struct WriteAccessSpecification {
  ObjectId object;
  std::vector<PropertyValue> values;
};

struct ReadPropertyRequest {
  ObjectId object;
  std::uint32_t property = 0;
  std::int32_t index = kNoIndex;
  // The acknowledgement.
  ObjectId ackObject;
  std::int32_t ackProperty = -1;
  std::int32_t ackIndex = kNoIndex;
  std::optional<Value> value;
  ErrorRecord error;
};

struct ReadPropertyMultipleRequest {
  std::vector<ReadAccessSpecification> specifications;
  std::vector<ReadAccessResult> results;  // the acknowledgement
  ErrorRecord error;
};

struct WritePropertyRequest {
  ObjectId object;
  std::uint32_t property = 0;
  std::int32_t index = kNoIndex;
  Value value;
  std::uint8_t priority = 0;  // 0: none
  bool acknowledged = false;
  ErrorRecord error;
};

struct WritePropertyMultipleRequest {
  std::vector<WriteAccessSpecification> specifications;
  bool acknowledged = false;
  ErrorRecord error;
  std::optional<ObjectPropertyReference> firstFailedWrite;
};

struct SubscribeCovRequest {
  std::uint32_t processId = 0;
  ObjectId object;
  bool confirmedNotifications = false;
  std::uint32_t lifetime = 0;  // seconds
  bool cancel = false;
  bool acknowledged = false;
  ErrorRecord error;
};

struct SubscribeCovPropertyRequest {
  std::uint32_t processId = 0;
  ObjectId object;
  bool confirmedNotifications = false;
  std::uint32_t lifetime = 0;
  PropertyReference monitored;
  bool cancel = false;
  bool acknowledged = false;
  ErrorRecord error;
};

using ConfirmedRequest = std::variant<ReadPropertyRequest, ReadPropertyMultipleRequest, WritePropertyRequest,
                                      WritePropertyMultipleRequest, SubscribeCovRequest, SubscribeCovPropertyRequest>;

ConfirmedService ServiceOf(const ConfirmedRequest& request);

struct WhoIsRequest {
  std::int32_t lowLimit = -1;  // -1: every device
  std::int32_t highLimit = -1;
};

struct IAmRequest {
  ObjectId device;
  std::uint32_t maxApduLength = 0;
  std::uint32_t segmentation = 0;
  std::uint32_t vendorId = 0;
};

// A COV notification, confirmed or not (an unconfirmed one leaves `error` unset).
struct CovNotification {
  bool confirmed = false;
  std::uint32_t processId = 0;
  ObjectId initiatingDevice;
  ObjectId monitoredObject;
  std::uint32_t timeRemaining = 0;
  std::vector<PropertyValue> values;
  ErrorRecord error;
};

using UnconfirmedRequest = std::variant<IAmRequest, CovNotification>;

// The request's service parameters. Failed for an element that cannot be encoded; Unsupported
// for a ReadPropertyMultiple or WritePropertyMultiple without specifications or with an empty
// list in one (the bytes up to that list's closing tag are written).
Status EncodeServiceParameters(Bytes& out, const ConfirmedRequest& request);
Status EncodeWhoIs(Bytes& out, const WhoIsRequest& request);

// A Simple-ACK (`complexAck` false) or the data of a Complex-ACK for the request. Ok when the
// request is now acknowledged or answered: a Complex-ACK that cannot be decoded is answered with
// kUndecodableReply in the request's error record. Failed when the reply's form does not fit
// the service.
Status DecodeAck(ConfirmedRequest& request, bool complexAck, nx::bytes::ByteReader data);
// The data of an Error reply into the request's error record.
Status DecodeError(ConfirmedRequest& request, nx::bytes::ByteReader data);

// A confirmed request that a device sends: only ConfirmedCOVNotification (else Failed).
Status DecodeConfirmedServiceRequest(std::uint8_t service, nx::bytes::ByteReader data, CovNotification& out);
// I-Am or UnconfirmedCOVNotification; Failed for Who-Is and every other service.
Status DecodeUnconfirmedServiceRequest(std::uint8_t service, nx::bytes::ByteReader data, UnconfirmedRequest& out);

}  // namespace nx::bacnet
