/*
 * Copies a PDU of the net-snmp library into the driver's own SnmpPdu, so that the rest can work
 * without the library's pointers. CopyPdu takes the header fields, the community and the sender's
 * address, then walks the chain of variables. CopyVar picks the value by its type, and object
 * identifiers go through CopyOid. Null pointers are tested and lengths checked or capped before
 * data is read.
 */
#include "drivers/snmp/drv_snmp/pdu_copy.h"

#include <netinet/in.h>

#include <algorithm>
#include <cstring>

#include "drivers/snmp/drv_snmp/netsnmp_calls.h"

namespace nx::snmp {
namespace {

constexpr std::size_t kMaxArcs = 128;
// Octet strings longer than this are cut to it.
constexpr std::size_t kMaxBytes = 65535;

// Null gives an empty identifier, and arcs beyond kMaxArcs are dropped. The library's arc type can
// be wider than 32 bits, hence the cast.
Oid CopyOid(const oid* arcs, std::size_t length) {
  Oid copy;
  if (arcs == nullptr) return copy;
  length = std::min(length, kMaxArcs);
  copy.reserve(length);
  for (std::size_t i = 0; i < length; ++i) copy.push_back(static_cast<std::uint32_t>(arcs[i]));
  return copy;
}

// An IPv4 source in a socket address the library keeps (an indexed address pair or a
// sockaddr_in, both beginning with the remote address).
bool SourceOf(const void* data, std::size_t length, std::uint32_t& address) {
  // The bytes are copied into a local structure because the pointer need not be aligned for one.
  // The address is written, in host byte order, only when true is returned.
  if (data == nullptr || length < sizeof(sockaddr_in)) return false;
  sockaddr_in in;
  std::memcpy(&in, data, sizeof in);
  if (in.sin_family != AF_INET) return false;
  address = ntohl(in.sin_addr.s_addr);
  return true;
}

SnmpVar CopyVar(const netsnmp_variable_list& var) {
  SnmpVar copy;
  copy.name = CopyOid(var.name, var.name_length);
  copy.type = var.type;
  copy.hasValue = var.val.string != nullptr;
  if (!copy.hasValue) return copy;
  const std::size_t length = var.val_len;
  switch (var.type) {
    case kAsnInteger:
    case kAsnBoolean:
    case kAsnCounter32:
    case kAsnGauge32:
    case kAsnTimeTicks:
      // A value shorter than a long is not read; the integer then keeps its default although
      // hasValue is true.
      if (length >= sizeof(long)) copy.integer = *var.val.integer;
      break;
    case kAsnCounter64:
      if (length >= sizeof(counter64)) {
        copy.high = static_cast<std::uint32_t>(var.val.counter64->high);
        copy.low = static_cast<std::uint32_t>(var.val.counter64->low);
      }
      break;
    case kAsnObjectId:
      // The length counts bytes, not arcs: 24 bytes with arcs of 8 are three arcs.
      copy.objectId = CopyOid(var.val.objid, length / sizeof(oid));
      break;
    default:
      // Types not named above are kept as raw bytes.
      copy.bytes.assign(var.val.string, var.val.string + std::min(length, kMaxBytes));
      break;
  }
  return copy;
}

}  // namespace

SnmpPdu CopyPdu(const snmp_pdu& pdu, const netsnmp_transport_s* transport) {
  SnmpPdu copy;
  copy.version = pdu.version;
  copy.command = pdu.command;
  copy.errorStatus = pdu.errstat;
  copy.errorIndex = pdu.errindex;
  if (pdu.community != nullptr && pdu.community_len > 0) {
    copy.hasCommunity = true;
    // Taken by length, not up to a terminator, and cut to 255 characters.
    copy.community.assign(reinterpret_cast<const char*>(pdu.community), std::min<std::size_t>(pdu.community_len, 255));
  }
  copy.enterprise = CopyOid(pdu.enterprise, pdu.enterprise_length);
  copy.genericTrap = pdu.trap_type;
  copy.specificTrap = pdu.specific_type;
  copy.uptime = static_cast<std::uint32_t>(pdu.time);
  copy.hasSource = SourceOf(pdu.transport_data, pdu.transport_data_length, copy.source);
  // The transport is asked only if the PDU itself yields no IPv4 source. Its length is signed, and
  // a negative one would become huge as a size_t, so it is raised to 0 first.
  if (!copy.hasSource && transport != nullptr) {
    copy.hasSource =
        SourceOf(transport->data, static_cast<std::size_t>(std::max(transport->data_length, 0)), copy.source);
  }
  for (const netsnmp_variable_list* var = pdu.variables; var != nullptr; var = var->next_variable) {
    copy.vars.push_back(CopyVar(*var));
  }
  return copy;
}

}  // namespace nx::snmp
