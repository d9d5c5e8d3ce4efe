#include "drivers/protocols/snmp_ber/snmp_message.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "drivers/protocols/snmp_ber/ber.h"
#include "platform/bytes/byte_reader.h"
#include "platform/text/ansi.h"

namespace nx::snmp {
namespace {

std::atomic<std::uint32_t> g_requestIdCounter{1};

CSnmpVarBind Value(std::uint8_t type, std::uint64_t number = 0) {
  CSnmpVarBind binding;
  binding.type = type;
  binding.number = number;
  return binding;
}

bool IsManagedName(std::span<const std::uint32_t> name) {
  return name.size() >= 2 && name.size() <= kMaxNameArcs && name[0] == 1 && name[1] == 3;
}

bool AppendBinding(std::vector<std::uint8_t>& out, const CSnmpVarBind& binding) {
  std::vector<std::uint8_t> content;
  std::vector<std::uint8_t> name;
  if (!ber::AppendObjectIdContent(name, binding.name) || !ber::AppendElement(content, ber::kObjectId, name)) {
    return false;
  }
  if (binding.encoded) {
    content.insert(content.end(), binding.octets.begin(), binding.octets.end());
    return ber::AppendElement(out, ber::kSequence, content);
  }
  switch (binding.type) {
    case ber::kNull:
      content.insert(content.end(), {ber::kNull, 0x00});
      break;
    case ber::kBoolean:
      content.insert(content.end(), {ber::kBoolean, 0x01, static_cast<std::uint8_t>(binding.number != 0)});
      break;
    case ber::kInteger:
      ber::AppendSigned(content, ber::kInteger, static_cast<std::int32_t>(binding.number));
      break;
    case ber::kCounter32:
    case ber::kGauge32:
    case ber::kTimeTicks:
    case ber::kCounter64:
      ber::AppendUnsigned(content, binding.type, binding.number);
      break;
    case ber::kIpAddress:
      content.insert(content.end(), {ber::kIpAddress, 0x04});
      for (int i = 0; i < 4; ++i) content.push_back(static_cast<std::uint8_t>(binding.number >> (8 * i)));
      break;
    case ber::kObjectId: {
      std::vector<std::uint8_t> value;
      if (!ber::AppendObjectIdContent(value, binding.objectId) || !ber::AppendElement(content, ber::kObjectId, value)) {
        return false;
      }
      break;
    }
    default:
      if (!ber::AppendElement(content, binding.type, binding.octets)) return false;
      break;
  }
  return ber::AppendElement(out, ber::kSequence, content);
}

// The value of a binding whose name has been read; false when its form is not one of the
// known types' or it is malformed.
bool ReadValue(std::uint8_t tag, bytes::ByteReader content, CSnmpVarBind& binding) {
  binding.type = tag;
  switch (tag) {
    case ber::kBoolean: {
      std::uint8_t octet = 0;
      if (content.remaining() != 1 || !content.u8(octet)) return false;
      binding.number = octet != 0 ? 1 : 0;
      return true;
    }
    case ber::kNull:
      return content.empty();
    case ber::kInteger:
      binding.integer = ber::AccumulateSigned(content);
      binding.number = ber::AccumulateUnsigned(content) & 0xFFFFFFFFu;
      return true;
    case ber::kCounter32:
    case ber::kGauge32:
    case ber::kTimeTicks:
      binding.number = ber::AccumulateUnsigned(content) & 0xFFFFFFFFu;
      return true;
    case ber::kCounter64:
      binding.number = ber::AccumulateUnsigned(content);
      return true;
    case ber::kIpAddress: {
      // The first four octets in wire order; a shorter address leaves the rest 0.
      std::uint8_t octet = 0;
      for (int i = 0; i < 4 && content.u8(octet); ++i) binding.number |= static_cast<std::uint64_t>(octet) << (8 * i);
      return true;
    }
    case ber::kObjectId:
      return ber::ReadArcs(content, kMaxNameArcs, binding.objectId);
    default:
      // An OCTET STRING, or a type the discovery has no use for (SNMPv2's exceptions among
      // them): its octets are kept.
      binding.octets.resize(content.remaining());
      return content.bytes(binding.octets.size(), binding.octets.data());
  }
}

// A SEQUENCE-like header whose length must equal what follows it in `in`.
bool ReadWholeHeader(bytes::ByteReader& in, std::uint8_t& tag) {
  std::size_t length = 0;
  return ber::ReadHeader(in, tag, length) && length == in.remaining();
}

// The binding list's bindings, up to the end of `in`.
bool ReadBindings(bytes::ByteReader& in, std::vector<CSnmpVarBind>& bindings) {
  std::uint8_t tag = 0;
  while (!in.empty()) {
    // The binding's own length is not compared: its name and value are read from the list.
    std::size_t ignored = 0;
    if (!ber::ReadHeader(in, tag, ignored) || tag != ber::kSequence) return false;
    bytes::ByteReader name;
    std::uint8_t first = 0;
    if (!ber::ReadElement(in, tag, name) || tag != ber::kObjectId || !name.u8(first) || first != 0x2B) return false;
    CSnmpVarBind binding;
    binding.name = {1, 3};
    if (!ber::ReadArcs(name, kMaxNameArcs, binding.name)) return false;
    bytes::ByteReader value;
    if (!ber::ReadElement(in, tag, value) || !ReadValue(tag, value, binding)) return false;
    bindings.push_back(std::move(binding));
  }
  return true;
}

// A typed element whose content is a number accumulated into 32 bits.
bool ReadNumberOf(bytes::ByteReader& in, std::uint8_t type, std::uint32_t& value) {
  std::uint8_t tag = 0;
  bytes::ByteReader content;
  if (!ber::ReadElement(in, tag, content) || tag != type) return false;
  value = static_cast<std::uint32_t>(ber::AccumulateUnsigned(content));
  return true;
}

bool ReadInteger(bytes::ByteReader& in, std::uint32_t& value) { return ReadNumberOf(in, ber::kInteger, value); }

}  // namespace

std::uint32_t NextRequestId() {
  std::uint32_t current = g_requestIdCounter.load();
  std::uint32_t next = 0;
  do {
    next = current + 1 >= 0x80000000u ? 1 : current + 1;
  } while (!g_requestIdCounter.compare_exchange_weak(current, next));
  return next;
}

void SetRequestIdCounter(std::uint32_t value) { g_requestIdCounter = value; }

CSnmpMessage::CSnmpMessage(std::uint8_t pduType) : m_pduType(pduType) {}

CSnmpMessage::CSnmpMessage(const std::uint8_t* octets, std::size_t count)
    : CSnmpMessage(octets, count, kMessageCapacity) {}

CSnmpMessage::CSnmpMessage(const std::uint8_t* octets, std::size_t count, std::size_t capacity) : m_capacity(capacity) {
  if (octets != nullptr && count <= capacity) m_buffer.assign(octets, octets + count);
}

void CSnmpMessage::SetCommunity(std::u16string_view text) {
  m_community.clear();
  for (const char16_t c : text) {
    const std::string narrow = nx::text::Utf16ToAnsi(std::u16string_view(&c, 1));
    m_community.push_back(narrow.size() == 1 ? static_cast<std::uint8_t>(narrow[0]) : '?');
  }
}

bool CSnmpMessage::Add(std::span<const std::uint32_t> name, CSnmpVarBind binding) {
  if (!IsManagedName(name)) return false;
  binding.name.assign(name.begin(), name.end());
  m_bindings.push_back(std::move(binding));
  return true;
}

bool CSnmpMessage::AddNull(std::span<const std::uint32_t> name) { return Add(name, Value(ber::kNull)); }

bool CSnmpMessage::AddInteger(std::span<const std::uint32_t> name, std::int32_t value) {
  return Add(name, Value(ber::kInteger, static_cast<std::uint32_t>(value)));
}

bool CSnmpMessage::AddBoolean(std::span<const std::uint32_t> name, bool value) {
  return Add(name, Value(ber::kBoolean, value ? 1 : 0));
}

bool CSnmpMessage::AddOctetString(std::span<const std::uint32_t> name, std::span<const std::uint8_t> octets) {
  CSnmpVarBind binding = Value(ber::kOctetString);
  binding.octets.assign(octets.begin(), octets.end());
  return Add(name, std::move(binding));
}

bool CSnmpMessage::AddObjectId(std::span<const std::uint32_t> name, std::span<const std::uint32_t> value) {
  if (value.size() > kMaxNameArcs) return false;
  std::vector<std::uint8_t> check;
  if (!ber::AppendObjectIdContent(check, value)) return false;
  CSnmpVarBind binding = Value(ber::kObjectId);
  binding.objectId.assign(value.begin(), value.end());
  return Add(name, std::move(binding));
}

bool CSnmpMessage::AddIpAddress(std::span<const std::uint32_t> name, const std::uint8_t (&address)[4]) {
  if (std::all_of(address, address + 4, [](std::uint8_t octet) { return octet == 0xFF; })) return false;
  std::uint64_t number = 0;
  for (int i = 0; i < 4; ++i) number |= static_cast<std::uint64_t>(address[i]) << (8 * i);
  return Add(name, Value(ber::kIpAddress, number));
}

bool CSnmpMessage::AddCounter32(std::span<const std::uint32_t> name, std::uint32_t value) {
  return Add(name, Value(ber::kCounter32, value));
}

bool CSnmpMessage::AddGauge32(std::span<const std::uint32_t> name, std::uint32_t value) {
  return Add(name, Value(ber::kGauge32, value));
}

bool CSnmpMessage::AddTimeTicks(std::span<const std::uint32_t> name, std::uint32_t value) {
  return Add(name, Value(ber::kTimeTicks, value));
}

bool CSnmpMessage::AddCounter64(std::span<const std::uint32_t> name, std::uint64_t value) {
  return Add(name, Value(ber::kCounter64, value));
}

bool CSnmpMessage::AddElement(std::span<const std::uint32_t> name, std::span<const std::uint8_t> element) {
  bytes::ByteReader in(element);
  std::uint8_t tag = 0;
  bytes::ByteReader content;
  if (!ber::ReadElement(in, tag, content) || !in.empty()) return false;
  CSnmpVarBind binding = Value(tag);
  binding.octets.assign(element.begin(), element.end());
  binding.encoded = true;
  return Add(name, std::move(binding));
}

std::span<const std::uint8_t> CSnmpMessage::Encode() { return Encode(NextRequestId()); }

std::span<const std::uint8_t> CSnmpMessage::Encode(std::uint32_t requestId) {
  m_requestId = requestId;
  m_errorStatus = 0;
  m_errorIndex = 0;
  m_buffer.clear();
  std::vector<std::uint8_t> list;
  for (const CSnmpVarBind& binding : m_bindings) {
    if (!AppendBinding(list, binding)) return {};
  }
  std::vector<std::uint8_t> pdu;
  ber::AppendUnsigned(pdu, ber::kInteger, m_requestId);
  ber::AppendUnsigned(pdu, ber::kInteger, m_errorStatus);
  ber::AppendUnsigned(pdu, ber::kInteger, m_errorIndex);
  std::vector<std::uint8_t> message;
  ber::AppendUnsigned(message, ber::kInteger, static_cast<std::uint32_t>(m_version));
  if (!ber::AppendElement(pdu, ber::kSequence, list) || !ber::AppendElement(message, ber::kOctetString, m_community) ||
      !ber::AppendElement(message, m_pduType, pdu) || !ber::AppendElement(m_buffer, ber::kSequence, message) ||
      m_buffer.size() > m_capacity) {
    m_buffer.clear();
    return {};
  }
  return m_buffer;
}

bool CSnmpMessage::Decode() {
  bytes::ByteReader in(m_buffer);
  std::uint8_t tag = 0;
  if (!ReadWholeHeader(in, tag) || tag != ber::kSequence) return false;

  bytes::ByteReader version;
  if (!ber::ReadElement(in, tag, version) || tag != ber::kInteger || version.remaining() != 1) return false;
  std::uint8_t versionOctet = 0;
  version.u8(versionOctet);

  bytes::ByteReader community;
  if (!ber::ReadElement(in, tag, community) || tag != ber::kOctetString) return false;

  std::uint8_t pduType = 0;
  std::uint32_t requestId = 0;
  std::uint32_t errorStatus = 0;
  std::uint32_t errorIndex = 0;
  if (!ReadWholeHeader(in, pduType) || !ReadInteger(in, requestId) || !ReadInteger(in, errorStatus) ||
      !ReadInteger(in, errorIndex) || !ReadWholeHeader(in, tag) || tag != ber::kSequence) {
    return false;
  }

  std::vector<CSnmpVarBind> bindings;
  if (!ReadBindings(in, bindings)) return false;

  m_version = versionOctet;
  m_community.resize(community.remaining());
  community.bytes(m_community.size(), m_community.data());
  m_pduType = pduType;
  m_requestId = requestId;
  m_errorStatus = errorStatus;
  m_errorIndex = errorIndex;
  m_bindings.insert(m_bindings.end(), std::make_move_iterator(bindings.begin()),
                    std::make_move_iterator(bindings.end()));
  return true;
}

bool CSnmpMessage::DecodeTrap(CSnmpTrapHead& head) {
  bytes::ByteReader in(m_buffer);
  std::uint8_t tag = 0;
  if (!ReadWholeHeader(in, tag) || tag != ber::kSequence) return false;
  std::uint32_t version = 0;
  bytes::ByteReader community;
  if (!ReadInteger(in, version) || !ber::ReadElement(in, tag, community) || tag != ber::kOctetString) return false;
  std::uint8_t pduType = 0;
  if (!ReadWholeHeader(in, pduType) || pduType != kTrapV1) return false;

  CSnmpTrapHead read;
  bytes::ByteReader enterprise;
  bytes::ByteReader agent;
  if (!ber::ReadElement(in, tag, enterprise) || tag != ber::kObjectId ||
      !ber::ReadArcs(enterprise, kMaxNameArcs, read.enterprise) || !ber::ReadElement(in, tag, agent) ||
      tag != ber::kIpAddress || agent.remaining() != 4 || !agent.bytes(4, read.agentAddress) ||
      !ReadInteger(in, read.genericTrap) || !ReadInteger(in, read.specificTrap) ||
      !ReadNumberOf(in, ber::kTimeTicks, read.timeStamp) || !ReadWholeHeader(in, tag) || tag != ber::kSequence) {
    return false;
  }
  std::vector<CSnmpVarBind> bindings;
  if (!ReadBindings(in, bindings)) return false;

  m_version = static_cast<int>(version);
  m_community.resize(community.remaining());
  community.bytes(m_community.size(), m_community.data());
  m_pduType = pduType;
  m_bindings = std::move(bindings);
  head = std::move(read);
  return true;
}

}  // namespace nx::snmp
