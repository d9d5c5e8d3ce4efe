/*
 * Turns the driver's requests into SNMPv1 octets and replies back into tag values. For a write,
 * WriteElement builds the value element that EncodeSet then wraps in a message. For a reply,
 * ReadResponse decodes the frame and marks what cannot be used, and ValueOf converts a single
 * binding to the tag's data type. Numbers travel as 32-bit patterns throughout, and the data type
 * decides about sign and width. Failures come back as empty results or refusal codes.
 */
#include "drivers/ab_pccc/upsnet/ups_codec.h"

#include <algorithm>

#include "drivers/ab_pccc/upsnet/object_ids.h"
#include "drivers/protocols/snmp_ber/ber.h"

namespace nx::upsnet {
namespace {

constexpr int kVersion1 = 0;

Bytes Encoded(snmp::CSnmpMessage& message, std::uint32_t requestId) {
  const auto octets = message.Encode(requestId);
  return {octets.begin(), octets.end()};
}

// The last `width` octets of a content, big-endian.
std::uint32_t Tail(std::span<const std::uint8_t> octets, std::size_t width) {
  std::uint32_t value = 0;
  // With width 2, the octets 01 02 03 start at index 1 and give 0x0203. A content shorter than the
  // width is read whole, and an empty one gives 0.
  for (std::size_t i = octets.size() > width ? octets.size() - width : 0; i < octets.size(); ++i) {
    value = value << 8 | octets[i];
  }
  return value;
}

bool IsSixteenBits(DATATYPE type) { return type == DATATYPE_SHORT || type == DATATYPE_WORD; }

}  // namespace

Bytes EncodeGet(std::uint8_t pduType, std::span<const std::uint8_t> community, std::uint32_t requestId,
                std::span<const Arcs> names) {
  snmp::CSnmpMessage message(pduType);
  message.SetVersion(kVersion1);
  message.SetCommunity(community);
  for (const Arcs& name : names) {
    // One name that cannot be written voids the whole request, so callers must check for an empty
    // result before sending.
    if (!message.AddNull(name)) return {};
  }
  return Encoded(message, requestId);
}

Bytes EncodeSet(std::span<const std::uint8_t> community, std::uint32_t requestId, const Arcs& name,
                std::span<const std::uint8_t> element) {
  snmp::CSnmpMessage message(snmp::kSetRequest);
  message.SetVersion(kVersion1);
  message.SetCommunity(community);
  if (!message.AddElement(name, element)) return {};
  return Encoded(message, requestId);
}

std::optional<Bytes> WriteElement(DATATYPE type, std::uint8_t berType, std::string_view text, std::uint32_t number) {
  Bytes element;
  switch (type) {
    case DATATYPE_STRING: {
      if (text.size() > kMaxValueOctets) return std::nullopt;
      // An identifier or address has its own binary form on the wire, so the text is parsed first.
      // Text for any other syntax is sent octet by octet under the type given.
      if (berType == ber::kObjectId) {
        std::u16string wide(text.begin(), text.end());
        const auto arcs = ArcsOfText(wide);
        Bytes content;
        if (!arcs || !ber::AppendObjectIdContent(content, *arcs)) return std::nullopt;
        ber::AppendElement(element, ber::kObjectId, content);
      } else if (berType == ber::kIpAddress) {
        const auto octets = OctetsOfDottedText(text);
        if (!octets) return std::nullopt;
        ber::AppendElement(element, ber::kIpAddress, *octets);
      } else {
        const Bytes octets(text.begin(), text.end());
        ber::AppendElement(element, berType, octets);
      }
      return element;
    }
    case DATATYPE_SHORT:
      // The cast takes the sign from bit 15, so 0xFFFE is sent as -2 and not as 65534.
      ber::AppendSigned(element, berType, static_cast<std::int16_t>(number));
      return element;
    case DATATYPE_WORD:
      // Bits above the tag's sixteen are dropped: 0x12345 is sent as 0x2345.
      ber::AppendUnsigned32Bits(element, berType, number & 0xFFFF);
      return element;
    case DATATYPE_LONG:
      ber::AppendSigned(element, berType, static_cast<std::int32_t>(number));
      return element;
    case DATATYPE_DWORD:
      ber::AppendUnsigned32Bits(element, berType, number);
      return element;
    default:
      return std::nullopt;
  }
}

UpsResponse ReadResponse(std::span<const std::uint8_t> frame) {
  UpsResponse response;
  snmp::CSnmpMessage message(frame.data(), frame.size(), kMessageCapacity);
  // A message that decodes but is another kind of PDU is refused as well, and its request ID stays
  // 0 in the result.
  if (!message.Decode() || message.PduType() != snmp::kGetResponse) {
    response.refusal = kNotAResponse;
    return response;
  }
  response.requestId = message.RequestId();
  response.errorStatus = message.ErrorStatus();
  response.errorIndex = message.ErrorIndex();
  response.bindings = message.Bindings();
  // A single overlong value refuses the whole reply, but the request ID and bindings stay filled
  // in.
  const bool tooLong = std::any_of(response.bindings.begin(), response.bindings.end(),
                                   [](const snmp::CSnmpVarBind& b) { return b.octets.size() > kMaxValueOctets; });
  if (tooLong) response.refusal = kValueTooLong;
  return response;
}

bool ReadRequestId(std::span<const std::uint8_t> frame, std::uint32_t& requestId) {
  snmp::CSnmpMessage message(frame.data(), frame.size(), kMessageCapacity);
  // The PDU type is not checked, which is why this serves requests and responses alike.
  if (!message.Decode()) return false;
  requestId = message.RequestId();
  return true;
}

TagValue ValueOf(const snmp::CSnmpVarBind& binding, DATATYPE type) {
  TagValue value;
  // An empty OCTET STRING also has no octets. Excluding it here makes it read as empty text and
  // not as a number.
  const bool numeric = binding.octets.empty() && binding.type != ber::kOctetString;
  if (type == DATATYPE_STRING) {
    if (binding.type == ber::kIpAddress) {
      // The codec packs the first octet lowest: the octets 1, 2, 3, 4 arrive as 0x04030201, and
      // these shifts restore their order.
      const std::uint8_t octets[4] = {
          static_cast<std::uint8_t>(binding.number), static_cast<std::uint8_t>(binding.number >> 8),
          static_cast<std::uint8_t>(binding.number >> 16), static_cast<std::uint8_t>(binding.number >> 24)};
      value.text = IpText(octets);
    } else if (binding.type == ber::kObjectId) {
      value.text = TextOfSubIdentifiers(binding.objectId);
    } else if (binding.type == ber::kInteger) {
      // INTEGER has a signed field of its own, so -7 becomes "-7". The unsigned types use the
      // other field below.
      value.text = std::to_string(binding.integer);
    } else if (numeric && binding.type != ber::kNull) {
      value.text = std::to_string(binding.number);
    } else {
      value.text.assign(binding.octets.begin(), binding.octets.end());
    }
    return value;
  }
  const std::size_t width = IsSixteenBits(type) ? 2 : 4;
  if (binding.type == ber::kInteger) {
    value.number = static_cast<std::uint32_t>(binding.integer);
  } else if (binding.type == ber::kIpAddress) {
    // The octets in wire order, the first one high.
    const auto packed = static_cast<std::uint32_t>(binding.number);
    // This reverses the packed order, so 0x04030201 becomes 0x01020304.
    value.number = (packed & 0xFF) << 24 | (packed >> 8 & 0xFF) << 16 | (packed >> 16 & 0xFF) << 8 | packed >> 24;
  } else if (!binding.octets.empty()) {
    // Text read by a numeric tag gives its last octets as a number: "AB" becomes 0x4142, and for
    // longer text a 16-bit tag takes the last two octets.
    value.number = Tail(binding.octets, width);
  } else {
    value.number = static_cast<std::uint32_t>(binding.number);
  }
  // A negative INTEGER was widened to 32 bits above, so for a 16-bit tag -2 is cut from 0xFFFFFFFE
  // to 0xFFFE.
  if (width == 2) value.number &= 0xFFFF;
  return value;
}

}  // namespace nx::upsnet
