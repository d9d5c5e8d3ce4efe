// A PDU the library handed over, copied into the driver's own form: net-snmp's callbacks run
// under the library lock, so they copy what they get and the driver works on the copy later,
// under its channel table, without calling back into the library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct snmp_pdu;
struct netsnmp_transport_s;

namespace nx::snmp {

// ASN.1 and SNMP type bytes of variable bindings.
inline constexpr std::uint8_t kAsnBoolean = 0x01;
inline constexpr std::uint8_t kAsnInteger = 0x02;
inline constexpr std::uint8_t kAsnBitString = 0x03;
inline constexpr std::uint8_t kAsnOctetString = 0x04;
inline constexpr std::uint8_t kAsnNull = 0x05;
inline constexpr std::uint8_t kAsnObjectId = 0x06;
inline constexpr std::uint8_t kAsnIpAddress = 0x40;
inline constexpr std::uint8_t kAsnCounter32 = 0x41;
inline constexpr std::uint8_t kAsnGauge32 = 0x42;
inline constexpr std::uint8_t kAsnTimeTicks = 0x43;
inline constexpr std::uint8_t kAsnOpaque = 0x44;
inline constexpr std::uint8_t kAsnNsapAddress = 0x45;
inline constexpr std::uint8_t kAsnCounter64 = 0x46;
inline constexpr std::uint8_t kAsnNoSuchObject = 0x80;
inline constexpr std::uint8_t kAsnNoSuchInstance = 0x81;
inline constexpr std::uint8_t kAsnEndOfMibView = 0x82;

using Oid = std::vector<std::uint32_t>;

struct SnmpVar {
  Oid name;
  std::uint8_t type = kAsnNull;
  bool hasValue = false;     // the binding carried a value pointer
  std::int64_t integer = 0;  // INTEGER, BOOLEAN, Counter32, Gauge32, TimeTicks
  std::uint32_t high = 0;    // Counter64
  std::uint32_t low = 0;
  std::vector<std::uint8_t> bytes;  // octet strings, bit strings, addresses, opaque values
  Oid objectId;                     // OBJECT IDENTIFIER
};

struct SnmpPdu {
  long version = 0;  // 0 SNMPv1, 1 SNMPv2c, 3 SNMPv3
  int command = 0;
  long errorStatus = 0;
  long errorIndex = 0;
  std::string community;
  bool hasCommunity = false;
  Oid enterprise;
  long genericTrap = 0;
  long specificTrap = 0;
  std::uint32_t uptime = 0;
  // The IPv4 address the PDU came from (host order), when the transport gave one.
  std::uint32_t source = 0;
  bool hasSource = false;
  std::vector<SnmpVar> vars;
};

// The copy of `pdu`; the source address from the PDU's transport data, or else from
// `transport`'s address data. Reads the structures only (no library call).
SnmpPdu CopyPdu(const snmp_pdu& pdu, const netsnmp_transport_s* transport = nullptr);

}  // namespace nx::snmp
