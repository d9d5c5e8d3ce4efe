// The SNMPv1 messages of the UPS driver on the shared SNMP codec: GetRequest, GetNextRequest
// and SetRequest with the channel's own request IDs, the value element of a write by the tag's
// data type and the object's syntax, and the reading of a GetResponse into the values of tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/protocols/snmp_ber/snmp_message.h"

namespace nx::upsnet {

using Bytes = std::vector<std::uint8_t>;
using Arcs = std::vector<std::uint32_t>;

// The largest message sent or read.
inline constexpr std::size_t kMessageCapacity = 4096;
// A value of more octets than this is refused.
inline constexpr std::size_t kMaxValueOctets = 255;
// Request IDs run from 0 to this and start again at 0.
inline constexpr std::uint32_t kLastRequestId = 32766;

// The error codes of an exchange beside the agent's own error status (1 tooBig, 2 noSuchName,
// 3 badValue, 4 readOnly, 5 genErr, ...).
inline constexpr std::uint32_t kNotAResponse = 7;
inline constexpr std::uint32_t kValueTooLong = 8;
inline constexpr std::uint32_t kNoUsableReply = 9;
inline constexpr std::uint32_t kNotSent = 11;

// The channel's request IDs: 0, 1, ... 32766, 0, ...
class RequestIds {
 public:
  std::uint32_t Next() {
    if (m_next > kLastRequestId) m_next = 0;
    return m_next++;
  }
  void SetNext(std::uint32_t next) { m_next = next; }

 private:
  std::uint32_t m_next = 0;
};

// A GetRequest (or GetNextRequest) of one NULL binding per name, in order. Empty when a name is
// not one the codec writes.
Bytes EncodeGet(std::uint8_t pduType, std::span<const std::uint8_t> community, std::uint32_t requestId,
                std::span<const Arcs> names);
// A SetRequest of one binding, the value element as given.
Bytes EncodeSet(std::span<const std::uint8_t> community, std::uint32_t requestId, const Arcs& name,
                std::span<const std::uint8_t> element);

// What a write sends: the tag's text or number by its data type, under the syntax the agent
// reported for the object. Nothing for text over 255 characters, an OBJECT IDENTIFIER text
// that is no identifier, or an IpAddress text that is not dotted numbers.
std::optional<Bytes> WriteElement(DATATYPE type, std::uint8_t berType, std::string_view text, std::uint32_t number);

// A GetResponse as the engine takes it.
struct UpsResponse {
  // 0 when it was read; kNotAResponse or kValueTooLong for a reply that uses an attempt.
  std::uint32_t refusal = 0;
  std::uint32_t requestId = 0;
  std::uint32_t errorStatus = 0;
  std::uint32_t errorIndex = 0;
  std::vector<snmp::CSnmpVarBind> bindings;
};
UpsResponse ReadResponse(std::span<const std::uint8_t> frame);

// The request ID of a request or a response; false for octets that are no SNMP message.
bool ReadRequestId(std::span<const std::uint8_t> frame, std::uint32_t& requestId);

// A binding's value as a tag of `type` takes it: text for String tags, a number for the others.
struct TagValue {
  std::string text;
  std::uint32_t number = 0;
};
TagValue ValueOf(const snmp::CSnmpVarBind& binding, DATATYPE type);

}  // namespace nx::upsnet
