#include "drivers/bacnet/tests/sim/bacnet/bacnet_device_codec.h"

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

void PutContextUnsigned(Bytes& out, std::uint8_t tag, std::uint32_t value) {
  std::size_t length = 1;
  while (length < 4 && (value >> (8 * length)) != 0) ++length;
  out.push_back(static_cast<std::uint8_t>((tag << 4) | 0x08 | length));
  for (std::size_t i = length; i > 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * (i - 1))));
}

// Where the context closing tag `tag` that ends the values from `from` on is; none when the
// data ends first. Values nest with their own opening and closing tags.
std::optional<std::size_t> ClosingAt(std::span<const std::uint8_t> data, std::size_t from, std::uint8_t tag) {
  int depth = 0;
  std::size_t at = from;
  while (at < data.size()) {
    const std::uint8_t header = data[at];
    const std::uint8_t number = header >> 4;
    const bool context = (header & 0x08) != 0;
    const std::uint8_t lvt = header & 0x07;
    if (number == 0x0F) return std::nullopt;  // extended tag numbers are not played
    if (context && lvt == 6) {
      ++depth;
      ++at;
      continue;
    }
    if (context && lvt == 7) {
      if (depth == 0) return number == tag ? std::optional(at) : std::nullopt;
      --depth;
      ++at;
      continue;
    }
    std::size_t length = lvt;
    std::size_t headerSize = 1;
    if (!context && number == 1) length = 0;  // a Boolean's value is in its header
    if (lvt == 5) {
      if (at + 1 >= data.size()) return std::nullopt;
      length = data[at + 1];
      headerSize = 2;
      if (length >= 254) return std::nullopt;
    }
    at += headerSize + length;
  }
  return std::nullopt;
}

// The application-tagged values one after another in `value`: each one's bytes; nothing when
// one cannot be measured (constructed values are not cut).
std::optional<std::vector<Bytes>> Elements(const Bytes& value) {
  std::vector<Bytes> elements;
  std::size_t at = 0;
  while (at < value.size()) {
    const std::uint8_t header = value[at];
    if ((header & 0x08) != 0 || (header >> 4) == 0x0F) return std::nullopt;
    std::size_t length = header & 0x07;
    std::size_t headerSize = 1;
    if ((header >> 4) == 1) length = 0;  // a Boolean
    if (length == 5) {
      if (at + 1 >= value.size() || value[at + 1] >= 254) return std::nullopt;
      length = value[at + 1];
      headerSize = 2;
    }
    if (at + headerSize + length > value.size()) return std::nullopt;
    elements.emplace_back(value.begin() + at, value.begin() + at + headerSize + length);
    at += headerSize + length;
  }
  return elements;
}

constexpr Bytes::value_type kErrorClassProperty = 0x02;
constexpr Bytes::value_type kErrorInvalidArrayIndex = 0x2A;
constexpr std::uint32_t kAllProperties = 8;
constexpr Bytes::value_type kErrorUnknownProperty = 0x20;
constexpr Bytes::value_type kErrorClassServices = 0x05;
constexpr Bytes::value_type kErrorCovSubscriptionFailed = 0x2B;
constexpr std::uint8_t kSubscribeCov = 5, kSubscribeCovProperty = 28;
constexpr std::uint32_t kPresentValue = 85, kStatusFlags = 111;

}  // namespace

Bytes BacnetDeviceCodec::Property(std::uint32_t type, std::uint32_t instance, std::uint32_t property) {
  std::lock_guard lock(m_mutex);
  const auto found = m_properties.find({type, instance, property});
  return found == m_properties.end() ? Bytes{} : found->second;
}

std::size_t BacnetDeviceCodec::ServiceCount(std::uint8_t service) {
  std::lock_guard lock(m_mutex);
  return m_services[service];
}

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
  if (apdu.type == PduType::ConfirmedRequest) {
    {
      std::lock_guard lock(m_mutex);
      ++m_services[apdu.serviceChoice];
    }
    switch (apdu.serviceChoice) {
      case 12:
        return AnswerRead(apdu.invokeId, apdu.data);
      case 14:
        return AnswerReadMultiple(apdu.invokeId, apdu.data);
      case 15:
        return AnswerWrite(apdu.invokeId, apdu.data);
      case 16:
        return AnswerWriteMultiple(apdu.invokeId, apdu.data);
      case kSubscribeCov:
      case kSubscribeCovProperty:
        return AnswerSubscription(apdu.invokeId, static_cast<std::uint8_t>(apdu.serviceChoice), apdu.data);
      default:
        return {};
    }
  }
  if (apdu.type == PduType::UnconfirmedRequest && apdu.serviceChoice == 8) return {IAm()};
  if (apdu.type == PduType::SegmentAck) return NextWindow(apdu.invokeId, apdu.sequenceNumber);
  if (apdu.type == PduType::SimpleAck) {
    std::lock_guard lock(m_mutex);
    ++m_acks[static_cast<std::uint8_t>(apdu.serviceChoice)];
  }
  return {};
}

std::vector<BacnetDeviceCodec::Subscription> BacnetDeviceCodec::Subscriptions() {
  std::lock_guard lock(m_mutex);
  return m_subscriptions;
}

std::size_t BacnetDeviceCodec::AckCount(std::uint8_t service) {
  std::lock_guard lock(m_mutex);
  return m_acks[service];
}

Frames BacnetDeviceCodec::AnswerSubscription(std::uint8_t invokeId, std::uint8_t service,
                                             std::span<const std::uint8_t> data) {
  Subscription subscription;
  const auto process = ReadContextUnsigned(data, 0);
  if (!process) return {};
  std::size_t at = process->second;
  const auto object = ReadContextUnsigned(data.subspan(at), 1);
  if (!object) return {};
  at += object->second;
  subscription.processId = process->first;
  subscription.type = object->first >> 22;
  subscription.instance = object->first & 0x3FFFFF;
  const auto confirmed = ReadContextUnsigned(data.subspan(at), 2);
  subscription.cancel = !confirmed;
  if (confirmed) {
    at += confirmed->second;
    subscription.confirmed = confirmed->first != 0;
    if (const auto lifetime = ReadContextUnsigned(data.subspan(at), 3)) {
      at += lifetime->second;
      subscription.lifetime = lifetime->first;
    }
  }
  if (service == kSubscribeCovProperty) {
    if (at >= data.size() || data[at] != 0x4E) return {};
    const auto property = ReadContextUnsigned(data.subspan(at + 1), 0);
    if (!property) return {};
    subscription.property = property->first;
  }
  {
    std::lock_guard lock(m_mutex);
    m_subscriptions.push_back(subscription);
  }
  if (refuseSubscriptions) {
    return {Frame({.type = PduType::Error, .invokeId = invokeId, .serviceChoice = service},
                  Bytes{0x91, kErrorClassServices, 0x91, kErrorCovSubscriptionFailed})};
  }
  Frames frames{Frame({.type = PduType::SimpleAck, .invokeId = invokeId, .serviceChoice = service}, {})};
  if (notifyOnSubscribe && !subscription.cancel) frames.push_back(Notification(subscription, invokeId));
  return frames;
}

Bytes BacnetDeviceCodec::Notification(const Subscription& subscription, std::uint8_t invokeId) {
  Bytes data;
  PutContextUnsigned(data, 0, subscription.processId);
  PutObjectId(data, 0x1C, 8, m_instance);
  PutObjectId(data, 0x2C, subscription.type, subscription.instance);
  PutContextUnsigned(data, 3, subscription.lifetime);
  data.push_back(0x4E);
  std::vector<std::uint32_t> properties{kPresentValue, kStatusFlags};
  if (subscription.property >= 0) properties = {static_cast<std::uint32_t>(subscription.property)};
  for (const std::uint32_t property : properties) {
    const Bytes value = Property(subscription.type, subscription.instance, property);
    if (value.empty()) continue;
    PutContextUnsigned(data, 0, property);
    data.push_back(0x2E);
    data.insert(data.end(), value.begin(), value.end());
    data.push_back(0x2F);
  }
  data.push_back(0x4F);
  if (subscription.confirmed) {
    return Frame({.type = PduType::ConfirmedRequest, .invokeId = invokeId, .serviceChoice = 1}, data);
  }
  return Frame({.type = PduType::UnconfirmedRequest, .serviceChoice = 2}, data);
}

Frames BacnetDeviceCodec::AnswerRead(std::uint8_t invokeId, std::span<const std::uint8_t> data) {
  const auto object = ReadContextUnsigned(data, 0);
  if (!object) return {};
  const auto property = ReadContextUnsigned(data.subspan(object->second), 1);
  if (!property) return {};
  const auto index = ReadContextUnsigned(data.subspan(object->second + property->second), 2);
  const std::uint32_t type = object->first >> 22, instance = object->first & 0x3FFFFF;
  Bytes value;
  {
    std::lock_guard lock(m_mutex);
    const auto found = m_properties.find({type, instance, property->first});
    if (found == m_properties.end()) {
      return {Frame({.type = PduType::Error, .invokeId = invokeId, .serviceChoice = 12},
                    Bytes{0x91, kErrorClassProperty, 0x91, kErrorUnknownProperty})};
    }
    value = found->second;
  }
  if (index) {
    // An element of an array property; 0 its length.
    const std::optional<std::vector<Bytes>> elements = Elements(value);
    if (!elements || index->first > elements->size()) {
      return {Frame({.type = PduType::Error, .invokeId = invokeId, .serviceChoice = 12},
                    Bytes{0x91, kErrorClassProperty, 0x91, kErrorInvalidArrayIndex})};
    }
    value.clear();
    if (index->first == 0) {
      PutContextUnsigned(value, 2, static_cast<std::uint32_t>(elements->size()));
      value[0] = static_cast<std::uint8_t>(value[0] & ~0x08);  // application tag 2: Unsigned
    } else {
      value = (*elements)[index->first - 1];
    }
  }
  Bytes ack;
  PutObjectId(ack, 0x0C, type, instance);
  PutContextUnsigned(ack, 1, property->first);
  if (index) PutContextUnsigned(ack, 2, index->first);
  ack.push_back(0x3E);
  ack.insert(ack.end(), value.begin(), value.end());
  ack.push_back(0x3F);
  return Complex(invokeId, 12, ack);
}

Frames BacnetDeviceCodec::AnswerReadMultiple(std::uint8_t invokeId, std::span<const std::uint8_t> data) {
  Bytes ack;
  std::size_t at = 0;
  while (at < data.size()) {
    const auto object = ReadContextUnsigned(data.subspan(at), 0);
    if (!object || at + object->second >= data.size() || data[at + object->second] != 0x1E) return {};
    at += object->second + 1;
    const auto property = ReadContextUnsigned(data.subspan(at), 0);
    if (!property || at + property->second >= data.size() || data[at + property->second] != 0x1F) return {};
    at += property->second + 1;
    const std::uint32_t type = object->first >> 22, instance = object->first & 0x3FFFFF;
    PutObjectId(ack, 0x0C, type, instance);
    ack.push_back(0x1E);
    std::vector<std::pair<std::uint32_t, Bytes>> values;
    if (property->first == kAllProperties) {
      std::lock_guard lock(m_mutex);
      for (const auto& [key, bytes] : m_properties) {
        if (std::get<0>(key) == type && std::get<1>(key) == instance) values.emplace_back(std::get<2>(key), bytes);
      }
    } else {
      values.emplace_back(property->first, Property(type, instance, property->first));
    }
    for (const auto& [id, value] : values) {
      PutContextUnsigned(ack, 2, id);
      if (value.empty()) {
        ack.insert(ack.end(), {0x5E, 0x91, kErrorClassProperty, 0x91, kErrorUnknownProperty, 0x5F});
      } else {
        ack.push_back(0x4E);
        ack.insert(ack.end(), value.begin(), value.end());
        ack.push_back(0x4F);
      }
    }
    ack.push_back(0x1F);
  }
  return Complex(invokeId, 14, ack);
}

Frames BacnetDeviceCodec::AnswerWrite(std::uint8_t invokeId, std::span<const std::uint8_t> data) {
  const auto object = ReadContextUnsigned(data, 0);
  if (!object) return {};
  const auto property = ReadContextUnsigned(data.subspan(object->second), 1);
  if (!property) return {};
  const std::size_t open = object->second + property->second;
  if (open >= data.size() || data[open] != 0x3E) return {};
  const auto close = ClosingAt(data, open + 1, 3);
  if (!close) return {};
  const std::uint32_t type = object->first >> 22, instance = object->first & 0x3FFFFF;
  if (Property(type, instance, property->first).empty()) {
    return {Frame({.type = PduType::Error, .invokeId = invokeId, .serviceChoice = 15},
                  Bytes{0x91, kErrorClassProperty, 0x91, kErrorUnknownProperty})};
  }
  SetProperty(type, instance, property->first, Bytes(data.begin() + open + 1, data.begin() + *close));
  return {Frame({.type = PduType::SimpleAck, .invokeId = invokeId, .serviceChoice = 15}, {})};
}

Frames BacnetDeviceCodec::AnswerWriteMultiple(std::uint8_t invokeId, std::span<const std::uint8_t> data) {
  std::size_t at = 0;
  while (at < data.size()) {
    const auto object = ReadContextUnsigned(data.subspan(at), 0);
    if (!object || at + object->second >= data.size() || data[at + object->second] != 0x1E) return {};
    at += object->second + 1;
    const std::uint32_t type = object->first >> 22, instance = object->first & 0x3FFFFF;
    while (at < data.size() && data[at] != 0x1F) {
      const auto property = ReadContextUnsigned(data.subspan(at), 0);
      if (!property || at + property->second >= data.size() || data[at + property->second] != 0x2E) return {};
      const std::size_t open = at + property->second;
      const auto close = ClosingAt(data, open + 1, 2);
      if (!close) return {};
      at = *close + 1;
      if (const auto priority = ReadContextUnsigned(data.subspan(at), 3)) at += priority->second;
      if (Property(type, instance, property->first).empty()) {
        Bytes error{0x0E, 0x91, kErrorClassProperty, 0x91, kErrorUnknownProperty, 0x0F, 0x1E};
        PutObjectId(error, 0x0C, type, instance);
        PutContextUnsigned(error, 1, property->first);
        error.push_back(0x1F);
        return {Frame({.type = PduType::Error, .invokeId = invokeId, .serviceChoice = 16}, error)};
      }
      SetProperty(type, instance, property->first, Bytes(data.begin() + open + 1, data.begin() + *close));
    }
    ++at;  // the list's closing tag
  }
  return {Frame({.type = PduType::SimpleAck, .invokeId = invokeId, .serviceChoice = 16}, {})};
}

Frames BacnetDeviceCodec::Complex(std::uint8_t invokeId, std::uint8_t service, const Bytes& ack) {
  const std::size_t size = std::max<std::size_t>(segmentSize.load(), 1);
  if (ack.size() <= size) {
    return {Frame({.type = PduType::ComplexAck, .invokeId = invokeId, .serviceChoice = service}, ack)};
  }
  Frames segments;
  for (std::size_t from = 0, sequence = 0; from < ack.size(); from += size, ++sequence) {
    const std::size_t length = std::min(size, ack.size() - from);
    segments.push_back(Frame({.type = PduType::ComplexAck,
                              .segmented = true,
                              .moreFollows = from + length < ack.size(),
                              .invokeId = invokeId,
                              .sequenceNumber = static_cast<std::uint8_t>(sequence),
                              .window = window.load(),
                              .serviceChoice = service},
                             std::span(ack).subspan(from, length)));
  }
  if (!windowed) return segments;
  std::lock_guard lock(m_mutex);
  m_windowedInvokeId = invokeId;
  m_windowedSegments = segments;
  return {segments.front()};
}

Frames BacnetDeviceCodec::NextWindow(std::uint8_t invokeId, std::uint8_t acknowledged) {
  std::lock_guard lock(m_mutex);
  const std::size_t from = std::size_t{acknowledged} + 1;
  if (!windowed || invokeId != m_windowedInvokeId || from >= m_windowedSegments.size()) return {};
  const std::size_t to = std::min(m_windowedSegments.size(), from + std::max<std::size_t>(window.load(), 1));
  return Frames(m_windowedSegments.begin() + static_cast<std::ptrdiff_t>(from),
                m_windowedSegments.begin() + static_cast<std::ptrdiff_t>(to));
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
