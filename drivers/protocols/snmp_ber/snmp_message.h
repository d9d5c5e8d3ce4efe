// One SNMPv1 or v2c message, built as a request or read from a reply: version, community, PDU
// type, request ID, error status and index, and the variable bindings in order. A request
// draws its ID from one process-wide counter; a reply is accepted only when its outer
// SEQUENCE, version, community, PDU, the three INTEGERs and the binding list are in place with
// lengths that agree with the octets that follow, and every binding has a name that begins
// with 1.3 and a value of a known form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nx::snmp {

inline constexpr std::size_t kMessageCapacity = 2048;
inline constexpr std::size_t kMaxNameArcs = 128;
inline constexpr std::uint8_t kGetRequest = 0xA0;
inline constexpr std::uint8_t kGetNextRequest = 0xA1;
inline constexpr std::uint8_t kGetResponse = 0xA2;
inline constexpr std::uint8_t kSetRequest = 0xA3;
inline constexpr std::uint8_t kTrapV1 = 0xA4;

// One variable binding: its name and a value of the BER type `type` (nx::ber's tags).
struct CSnmpVarBind {
  std::vector<std::uint32_t> name;
  std::uint8_t type = 0;
  // INTEGER, Counter32, Gauge32, TimeTicks (read as their content octets accumulated into 32
  // bits), BOOLEAN (0 or 1), IpAddress (the four octets in wire order, the first in the low
  // byte) and Counter64 (all 64 bits).
  std::uint64_t number = 0;
  // OCTET STRING, and the content of a value of a type not listed above.
  std::vector<std::uint8_t> octets;
  // OBJECT IDENTIFIER.
  std::vector<std::uint32_t> objectId;
  // INTEGER, its content sign-extended: 0xFF is -1.
  std::int64_t integer = 0;
  // Set by AddElement: `octets` hold the whole value element (tag, length and content).
  bool encoded = false;
};

// The fields of an SNMPv1 Trap PDU ahead of its bindings.
struct CSnmpTrapHead {
  std::vector<std::uint32_t> enterprise;  // as sub-identifiers, the first of them 40 × arc 1 + arc 2
  std::uint8_t agentAddress[4] = {};      // wire order
  std::uint32_t genericTrap = 0;
  std::uint32_t specificTrap = 0;
  std::uint32_t timeStamp = 0;  // TimeTicks
};

class CSnmpMessage {
 public:
  // A request of `pduType`, with no community and no binding.
  explicit CSnmpMessage(std::uint8_t pduType);
  // A received reply, for Decode; more than kMessageCapacity octets hold nothing (it does not
  // decode).
  CSnmpMessage(const std::uint8_t* octets, std::size_t count);
  // The same for messages of up to `capacity` octets (also the most Encode writes).
  CSnmpMessage(const std::uint8_t* octets, std::size_t count, std::size_t capacity);
  virtual ~CSnmpMessage() = default;

  // One octet per character, as the code page writes it ('?' for a character it cannot).
  void SetCommunity(std::u16string_view text);
  void SetCommunity(std::span<const std::uint8_t> octets) { m_community.assign(octets.begin(), octets.end()); }
  // 0 SNMPv1, 1 SNMPv2c.
  void SetVersion(int version) { m_version = version; }

  // Bindings appended at the end; false (nothing added) for a name that does not begin with 1.3
  // or has more than kMaxNameArcs sub-identifiers, an OBJECT IDENTIFIER value of more than that,
  // or the IpAddress 255.255.255.255.
  bool AddNull(std::span<const std::uint32_t> name);
  bool AddInteger(std::span<const std::uint32_t> name, std::int32_t value);
  bool AddBoolean(std::span<const std::uint32_t> name, bool value);
  bool AddOctetString(std::span<const std::uint32_t> name, std::span<const std::uint8_t> octets);
  bool AddObjectId(std::span<const std::uint32_t> name, std::span<const std::uint32_t> value);
  // The four octets in wire order: 10.0.0.5 is {10, 0, 0, 5}.
  bool AddIpAddress(std::span<const std::uint32_t> name, const std::uint8_t (&address)[4]);
  bool AddCounter32(std::span<const std::uint32_t> name, std::uint32_t value);
  bool AddGauge32(std::span<const std::uint32_t> name, std::uint32_t value);
  bool AddTimeTicks(std::span<const std::uint32_t> name, std::uint32_t value);
  bool AddCounter64(std::span<const std::uint32_t> name, std::uint64_t value);
  // A value already encoded as a whole element (tag, length, content), written as it is: for
  // values whose octets the caller's protocol fixes. False also for an element that does not
  // read as one.
  bool AddElement(std::span<const std::uint32_t> name, std::span<const std::uint8_t> element);

  // Draws a new request ID and writes the request; the octets stay valid until the next call.
  // Empty when the message would not fit kMessageCapacity octets.
  std::span<const std::uint8_t> Encode();
  // The same with the caller's request ID, for protocols that count their own.
  std::span<const std::uint8_t> Encode(std::uint32_t requestId);
  // Reads the held reply: true when it is a message by the rules above, its fields and
  // bindings then filled in.
  bool Decode();
  // Reads the held message as an SNMPv1 Trap: the outer SEQUENCE, version and community as for
  // Decode, then the Trap PDU (enterprise, agent address, generic and specific trap, a TimeTicks
  // time-stamp) and its bindings; true when all are in place, `head` and the bindings then filled.
  bool DecodeTrap(CSnmpTrapHead& head);

  int Version() const { return m_version; }
  const std::vector<std::uint8_t>& Community() const { return m_community; }
  std::uint8_t PduType() const { return m_pduType; }
  std::uint32_t RequestId() const { return m_requestId; }
  std::uint32_t ErrorStatus() const { return m_errorStatus; }
  std::uint32_t ErrorIndex() const { return m_errorIndex; }
  const std::vector<CSnmpVarBind>& Bindings() const { return m_bindings; }

 private:
  bool Add(std::span<const std::uint32_t> name, CSnmpVarBind binding);

  std::vector<CSnmpVarBind> m_bindings;
  std::vector<std::uint8_t> m_buffer;
  std::vector<std::uint8_t> m_community;
  std::size_t m_capacity = kMessageCapacity;
  int m_version = 0;
  std::uint8_t m_pduType = 0;
  std::uint32_t m_requestId = 0;
  std::uint32_t m_errorStatus = 0;
  std::uint32_t m_errorIndex = 0;
};

// The request ID the next Encode takes: the counter plus one, or 1 where that would reach
// 0x80000000. The counter starts at 1, so the first request carries 2.
std::uint32_t NextRequestId();
// Sets the counter (tests).
void SetRequestIdCounter(std::uint32_t value);

}  // namespace nx::snmp
